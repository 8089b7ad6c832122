#include "store/secrets.h"

#include <QtTest>

using namespace quillet;

class TestSecrets final : public QObject {
    Q_OBJECT
private slots:
    void verifiersAreSaltedAndCheck() {
        const QString a = MakeVerifier(QStringLiteral("tulip"), KdfCost::Minimal());
        const QString b = MakeVerifier(QStringLiteral("tulip"), KdfCost::Minimal());
        QVERIFY(!a.isEmpty());
        QVERIFY(a != b);
        QVERIFY(!a.contains(QLatin1String("tulip")));
        QVERIFY(!a.contains(u'\n'));
        QVERIFY(CheckPassword(QStringLiteral("tulip"), a));
        QVERIFY(CheckPassword(QStringLiteral("tulip"), b));
    }

    void wrongPasswordsFail_data() {
        QTest::addColumn<QString>("entered");
        QTest::newRow("same letters, other order") << QStringLiteral("pilut");
        QTest::newRow("other case") << QStringLiteral("Tulip");
        QTest::newRow("prefix") << QStringLiteral("tuli");
        QTest::newRow("empty") << QString();
    }
    void wrongPasswordsFail() {
        QFETCH(QString, entered);
        const QString v = MakeVerifier(QStringLiteral("tulip"), KdfCost::Minimal());
        QVERIFY(!CheckPassword(entered, v));
    }

    void garbageVerifiersNeverMatch() {
        QVERIFY(!CheckPassword(QStringLiteral("x"), QString()));
        QVERIFY(!CheckPassword(QStringLiteral("x"), QStringLiteral("x")));
        QVERIFY(!CheckPassword(QStringLiteral("x"), QString(500, u'$')));
    }

    // A verifier edited into the store names its own work factor; one that asks for more than
    // the program ever uses is refused instead of freezing the password prompt or exhausting
    // memory.
    void verifiersClaimingAHugeCostAreRefused_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("4 GiB of memory") << QStringLiteral("m=8,") << QStringLiteral("m=4194304,");
        QTest::newRow("four billion passes")
            << QStringLiteral("t=1,") << QStringLiteral("t=4000000000,");
        QTest::newRow("many lanes") << QStringLiteral("p=1$") << QStringLiteral("p=255$");
        QTest::newRow("no cost at all") << QStringLiteral("m=8,t=1,p=1") << QStringLiteral("x");
    }
    void verifiersClaimingAHugeCostAreRefused() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QString v = MakeVerifier(QStringLiteral("tulip"), KdfCost::Minimal());
        QVERIFY(v.contains(from));
        QVERIFY(!CheckPassword(QStringLiteral("tulip"), v.replace(from, to)));
    }

    void theProgramsOwnWorkFactorChecks() {
        const QString v = MakeVerifier(QStringLiteral("tulip"), KdfCost::Interactive());
        QVERIFY(CheckPassword(QStringLiteral("tulip"), v));
    }

    void sealedTextOpensOnlyWithItsPassword_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QStringLiteral("Dentist at nine");
        QTest::newRow("lines and unicode") << QStringLiteral("Grüße\r\n日本 😀");
        QTest::newRow("empty") << QString();
        QTest::newRow("long") << QString(100000, u'q');
    }
    void sealedTextOpensOnlyWithItsPassword() {
        QFETCH(QString, text);
        const QString sealed = SealText(QStringLiteral("pw12"), text, KdfCost::Minimal());
        QVERIFY(IsSealed(sealed));
        QVERIFY(!sealed.contains(u'\n'));
        // Twelve characters: a shorter run of letters can turn up in random base64 by chance
        // (four 'q's did, about once in a hundred runs of the long row).
        if (text.size() >= 12) {
            QVERIFY(!sealed.contains(text.left(12)));
        }
        QCOMPARE(OpenText(QStringLiteral("pw12"), sealed), std::optional<QString>(text));
        QCOMPARE(OpenText(QStringLiteral("pw21"), sealed), std::nullopt);
        // Two seals of one text share nothing a reader could compare.
        QVERIFY(SealText(QStringLiteral("pw12"), text, KdfCost::Minimal()) != sealed);
    }

    void tamperedSealsFail() {
        const QString sealed =
            SealText(QStringLiteral("pw"), QStringLiteral("secret text"), KdfCost::Minimal());
        QString flipped = sealed;
        const qsizetype i = flipped.size() - 3;
        flipped[i] = flipped[i] == u'A' ? u'B' : u'A';
        QCOMPARE(OpenText(QStringLiteral("pw"), flipped), std::nullopt);
        QStringList parts = sealed.split(u'$');
        parts[1] = QStringLiteral("3"); // a changed work factor is part of what is authenticated
        QCOMPARE(OpenText(QStringLiteral("pw"), parts.join(u'$')), std::nullopt);
        QCOMPARE(OpenText(QStringLiteral("pw"), QStringLiteral("qs1$1$8192$$$")), std::nullopt);
        QCOMPARE(OpenText(QStringLiteral("pw"), QStringLiteral("plain text")), std::nullopt);
    }

    void wipingClearsTheSecret() {
        QString s = QStringLiteral("password");
        WipeSecret(s);
        QVERIFY(s.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSecrets)
#include "tst_secrets.moc"

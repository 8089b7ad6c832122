// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/secrets.h"

#include <QFile>
#include <QtTest>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quillet;

namespace {

using Status = OpenedText::Status;

QString Verifier(const QString& password, KdfCost cost = KdfCost::Minimal()) {
    return MakeVerifier(password, cost).value_or(QString());
}

QString Sealed(const QString& password, const QString& text, KdfCost cost = KdfCost::Minimal()) {
    return SealText(password, text, cost).value_or(QString());
}

// A hash that can get no memory at all, as under a shortage.
KdfCost Starved() {
    KdfCost cost = KdfCost::Minimal();
    cost.memAvailable = 1;
    return cost;
}

// The process's address space as /proc/self/status counts it.
rlim_t AddressSpaceBytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmSize:")) {
            return rlim_t(line.mid(7).trimmed().split(' ').first().toULongLong()) * 1024;
        }
    }
    return 0;
}

} // namespace

class TestSecrets final : public QObject {
    Q_OBJECT
private slots:
    void verifiersAreSaltedAndCheck() {
        const QString a = Verifier(QStringLiteral("tulip"));
        const QString b = Verifier(QStringLiteral("tulip"));
        QVERIFY(!a.isEmpty());
        QVERIFY(a != b);
        QVERIFY(!a.contains(QLatin1String("tulip")));
        QVERIFY(!a.contains(u'\n'));
        QCOMPARE(CheckPassword(QStringLiteral("tulip"), a), PasswordCheck::Matches);
        QCOMPARE(CheckPassword(QStringLiteral("tulip"), b), PasswordCheck::Matches);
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
        const QString v = Verifier(QStringLiteral("tulip"));
        QCOMPARE(CheckPassword(entered, v), PasswordCheck::DoesNotMatch);
    }

    void garbageVerifiersNeverMatch() {
        for (const KdfCost limits : {KdfCost::Interactive(), Starved()}) {
            QCOMPARE(CheckPassword(QStringLiteral("x"), QString(), limits),
                     PasswordCheck::DoesNotMatch);
            QCOMPARE(CheckPassword(QStringLiteral("x"), QStringLiteral("x"), limits),
                     PasswordCheck::DoesNotMatch);
            QCOMPARE(CheckPassword(QStringLiteral("x"), QString(500, u'$'), limits),
                     PasswordCheck::DoesNotMatch);
        }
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
        QTest::newRow("another version") << QStringLiteral("v=19") << QStringLiteral("v=16");
    }
    void verifiersClaimingAHugeCostAreRefused() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QString v = Verifier(QStringLiteral("tulip"));
        QVERIFY(v.contains(from));
        QCOMPARE(CheckPassword(QStringLiteral("tulip"), v.replace(from, to)),
                 PasswordCheck::DoesNotMatch);
    }

    void theProgramsOwnWorkFactorChecks() {
        const QString v = Verifier(QStringLiteral("tulip"), KdfCost::Interactive());
        QCOMPARE(CheckPassword(QStringLiteral("tulip"), v), PasswordCheck::Matches);
        QCOMPARE(CheckPassword(QStringLiteral("tulip2"), v), PasswordCheck::DoesNotMatch);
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
        const QString sealed = Sealed(QStringLiteral("pw12"), text);
        QVERIFY(IsSealed(sealed));
        QVERIFY(!sealed.contains(u'\n'));
        // Twelve characters: a shorter run of letters can turn up in random base64 by chance
        // (four 'q's did, about once in a hundred runs of the long row).
        if (text.size() >= 12) {
            QVERIFY(!sealed.contains(text.left(12)));
        }
        const OpenedText opened = OpenText(QStringLiteral("pw12"), sealed);
        QCOMPARE(opened.status, Status::Opened);
        QCOMPARE(opened.text, text);
        QCOMPARE(OpenText(QStringLiteral("pw21"), sealed).status, Status::WillNotOpen);
        // Two seals of one text share nothing a reader could compare.
        QVERIFY(Sealed(QStringLiteral("pw12"), text) != sealed);
    }

    void tamperedSealsFail() {
        const QString sealed = Sealed(QStringLiteral("pw"), QStringLiteral("secret text"));
        QString flipped = sealed;
        const qsizetype i = flipped.size() - 3;
        flipped[i] = flipped[i] == u'A' ? u'B' : u'A';
        QStringList parts = sealed.split(u'$');
        parts[1] = QStringLiteral("3"); // a changed work factor is part of what is authenticated
        for (const QString& damaged : {flipped, parts.join(u'$')}) {
            QCOMPARE(OpenText(QStringLiteral("pw"), damaged).status, Status::WillNotOpen);
            // Under a shortage the damage cannot be seen yet: the key is never made.
            QCOMPARE(OpenText(QStringLiteral("pw"), damaged, Starved()).status,
                     Status::CouldNotOpen);
        }
        // What is not a sealed text at all never opens, however short of memory.
        for (const KdfCost limits : {KdfCost::Interactive(), Starved()}) {
            for (const QString& malformed :
                 {QStringLiteral("qs1$1$8192$$$"), QStringLiteral("plain text")}) {
                QCOMPARE(OpenText(QStringLiteral("pw"), malformed, limits).status,
                         Status::WillNotOpen);
            }
        }
    }

    // The hash finds no memory: every step says it could not run, which is neither a wrong
    // password nor a seal that will never open, and nothing is made that could be stored.
    void aShortageIsToldApart() {
        const QString v = Verifier(QStringLiteral("tulip"));
        const QString sealed = Sealed(QStringLiteral("tulip"), QStringLiteral("the text"));
        QCOMPARE(MakeVerifier(QStringLiteral("tulip"), Starved()), std::nullopt);
        QCOMPARE(SealText(QStringLiteral("tulip"), QStringLiteral("the text"), Starved()),
                 std::nullopt);
        QCOMPARE(CheckPassword(QStringLiteral("tulip"), v, Starved()),
                 PasswordCheck::CouldNotCheck);
        QCOMPARE(CheckPassword(QStringLiteral("other"), v, Starved()),
                 PasswordCheck::CouldNotCheck);
        QCOMPARE(OpenText(QStringLiteral("tulip"), sealed, Starved()).status, Status::CouldNotOpen);
        // Enough memory again: all is well.
        QCOMPARE(CheckPassword(QStringLiteral("tulip"), v), PasswordCheck::Matches);
        QCOMPARE(OpenText(QStringLiteral("tulip"), sealed).text, QStringLiteral("the text"));
    }

    // The same shortage for real: a process whose address space has no room for the hash's
    // 64 MiB at the program's own work factor.
    void aRealShortageIsToldApart() {
        const QString v = Verifier(QStringLiteral("tulip"), KdfCost::Interactive());
        const QString sealed =
            Sealed(QStringLiteral("tulip"), QStringLiteral("the text"), KdfCost::Interactive());
        const rlim_t used = AddressSpaceBytes();
        QVERIFY(used > 0);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            const rlimit room{used + (rlim_t(16) << 20), RLIM_INFINITY};
            if (::setrlimit(RLIMIT_AS, &room) != 0) {
                ::_exit(100);
            }
            int wrong = 0;
            wrong |= MakeVerifier(QStringLiteral("tulip")) ? 1 : 0;
            wrong |= SealText(QStringLiteral("tulip"), QStringLiteral("the text")) ? 2 : 0;
            wrong |=
                CheckPassword(QStringLiteral("tulip"), v) != PasswordCheck::CouldNotCheck ? 4 : 0;
            wrong |=
                OpenText(QStringLiteral("tulip"), sealed).status != Status::CouldNotOpen ? 8 : 0;
            ::_exit(wrong);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        // The parent, with its memory, makes and opens them as ever.
        QCOMPARE(CheckPassword(QStringLiteral("tulip"), v), PasswordCheck::Matches);
        QVERIFY(OpenText(QStringLiteral("tulip"), sealed).Opened());
    }

    void wipingClearsTheSecret() {
        QString s = QStringLiteral("password");
        WipeSecret(s);
        QVERIFY(s.isEmpty());
        // A text another holder shares stays that holder's, whole.
        const QString held = QString::fromUtf8("a note the store still holds");
        QString shared = held;
        WipeSecret(shared);
        QVERIFY(shared.isEmpty());
        QCOMPARE(held, QStringLiteral("a note the store still holds"));
    }
};

QTEST_GUILESS_MAIN(TestSecrets)
#include "tst_secrets.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// What a locked note leaves in the process once its window has closed: neither its opened text
// nor any password typed for it may stand anywhere in memory, freed memory included. The real
// windows run offscreen; the search reads the process's own memory.
#include "editing/commandrig.h"
#include "editing/editorrig.h"
#include "shared/appstate.h"
#include "store/notekeys.h"
#include "store/secrets.h"
#include "support/heapscan.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

using namespace quillet;
using namespace quillet::test;

namespace {

// Long and odd enough that no other bytes of the process hold it by chance.
constexpr MaskedLiteral kText("Kestrel lantern 8093-XQ vault");
constexpr MaskedLiteral kPassword("Qk7$vR2m");
constexpr MaskedLiteral kNewPassword("Zt4#pW9e");
constexpr MaskedLiteral kWrongPassword("Hb6!nY3c");

// The locked note as the store holds it. Made in a child process before the test starts, so
// the test process never held the text in the clear.
struct Sealed {
    QString verifier;
    QString text;
};
Sealed seeded;

Sealed SealInChild() {
    int fds[2];
    if (::pipe(fds) != 0) {
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        const QString password = kPassword.Secret().Reveal();
        const QString text = kText.Secret().Reveal();
        const QByteArray out =
            (MakeVerifier(password, KdfCost::Minimal()).value_or(QString()) + u'\n' +
             SealText(password, text, KdfCost::Minimal()).value_or(QString()))
                .toLatin1();
        const bool ok = ::write(fds[1], out.constData(), size_t(out.size())) == out.size();
        ::_exit(ok ? 0 : 1);
    }
    ::close(fds[1]);
    QByteArray in;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) {
        in.append(buf, n);
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    const QList<QByteArray> lines = in.split('\n');
    if (lines.size() != 2) {
        return {};
    }
    return {QString::fromLatin1(lines[0]), QString::fromLatin1(lines[1])};
}

// Types a secret the way a user does, key by key, and drops the test's own clear copy.
void TypeSecret(QWidget* field, const MaskedSecret& secret) {
    QString clear = secret.Reveal();
    QTest::keyClicks(field, clear);
    ScrubInPlace(clear);
}

PromptScript::Step EnterSecret(const MaskedSecret& secret) {
    return [secret](PasswordPrompt& p) {
        TypeSecret(p.txtKey, secret);
        QTest::mouseClick(p.cmd, Qt::LeftButton);
    };
}

using Secrets = QList<std::pair<QString, MaskedSecret>>;

// Enough of the text that any copy of it, whole or in part, is found.
Secrets TextParts() {
    const MaskedSecret text = kText.Secret();
    const qsizetype n = text.MaskedUtf8().size();
    return {{QStringLiteral("start of the text"), text.Part(0, 12)},
            {QStringLiteral("middle of the text"), text.Part(n / 2 - 6, 12)},
            {QStringLiteral("end of the text"), text.Part(n - 12, 12)}};
}

Secrets Everything() {
    Secrets all = TextParts();
    // A text box that drops its text keeps all but the first character where it stood.
    for (const auto& [name, password] :
         Secrets{{QStringLiteral("password"), kPassword.Secret()},
                 {QStringLiteral("new password"), kNewPassword.Secret()},
                 {QStringLiteral("wrong password"), kWrongPassword.Secret()}}) {
        all << std::pair(name, password)
            << std::pair(name + QStringLiteral(" less its first character"), password.Part(1, 7));
    }
    return all;
}

QStringList Leftovers(const Secrets& secrets) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return FindSecrets(secrets);
}

enum class Scenario {
    Read,
    ReadWithSelection,
    EditSavedWithNewPassword,
    WrongPasswordThenCancel,
    NewLockedNote,
};

} // namespace

class TestSecretsInMemory final : public QObject {
    Q_OBJECT

    void StartOnTheLockedNote(CommandRig& rig) {
        SettingsStore& s = rig.store();
        s.WriteValue(kTimes, NoteKey(0), QString());
        s.WriteValue(kNotes, NoteKey(1), QStringLiteral("Shopping"));
        s.WriteValue(kOptions, NoteKey(2), seeded.verifier);
        s.WriteValue(kNotes, NoteKey(2), seeded.text);
        rig.rig.Load();
        QVERIFY(rig.store().Commit());
    }

private slots:
    void initTestCase() {
        QVERIFY2(IsSealed(seeded.text), "the child could not seal the note");
        // The search must see a copy where there is one.
        QString clear = kPassword.Secret().Reveal();
        QVERIFY(!FindSecret(kPassword.Secret()).isEmpty());
        ScrubInPlace(clear);
        QVERIFY(FindSecret(kPassword.Secret()).isEmpty());
        QVERIFY(Leftovers(Everything()).isEmpty());
    }

    void nothingIsLeftOnceTheWindowCloses_data() {
        QTest::addColumn<Scenario>("scenario");
        // Each row runs in a process of its own too (see CMakeLists.txt), so one row's leftovers
        // never count against another.
        QTest::newRow("read") << Scenario::Read;
        // On a desktop with a primary selection (the desktop tests run it under X).
        QTest::newRow("read-selected") << Scenario::ReadWithSelection;
        QTest::newRow("edit-save-new-password") << Scenario::EditSavedWithNewPassword;
        QTest::newRow("wrong-password-cancel") << Scenario::WrongPasswordThenCancel;
        QTest::newRow("new-locked-note") << Scenario::NewLockedNote;
    }
    void nothingIsLeftOnceTheWindowCloses() {
        QFETCH(Scenario, scenario);
        const Secrets secrets = Everything();
        const QStringList before = Leftovers(secrets);
        QVERIFY2(before.isEmpty(), qPrintable(QStringLiteral("before the window opened: ") +
                                              before.join(QLatin1String("; "))));
        {
            CommandRig rig;
            StartOnTheLockedNote(rig);
            rig.bar().show();
            PromptScript script(rig.gate());
            switch (scenario) {
            case Scenario::Read: {
                script.Then(EnterSecret(kPassword.Secret()));
                rig.Click(2);
                TextForm* form = rig.Editor();
                QVERIFY(form);
                QCOMPARE(form->cmdOk->text(), QStringLiteral("Close"));
                // The window holds the text while it is open: the search sees it.
                QVERIFY(!Leftovers(TextParts()).isEmpty());
                Press(form->cmdOk);
                break;
            }
            case Scenario::ReadWithSelection: {
                if (!QGuiApplication::clipboard()->supportsSelection()) {
                    QSKIP("no primary selection on this platform");
                }
                script.Then(EnterSecret(kPassword.Secret()));
                rig.Click(2);
                TextForm* form = rig.Editor();
                QVERIFY(form);
                // Selected, the text is offered to every program on the desktop.
                form->txt->setFocus();
                QTest::keyClick(form->txt, Qt::Key_A, Qt::ControlModifier);
                QTRY_VERIFY(QGuiApplication::clipboard()->ownsSelection());
                QVERIFY(!QGuiApplication::clipboard()->text(QClipboard::Selection).isEmpty());
                Press(form->cmdOk);
                QVERIFY(!QGuiApplication::clipboard()->ownsSelection());
                break;
            }
            case Scenario::EditSavedWithNewPassword: {
                script.Then(EnterSecret(kPassword.Secret()));
                rig.Choose(rig.bar().mnuEdit, 2);
                TextForm* form = rig.Editor();
                QVERIFY(form);
                QVERIFY(form->chkPswd->isChecked());
                TypeSecret(form->txtPswd, kNewPassword.Secret());
                TypeSecret(form->cnfPswd, kNewPassword.Secret());
                QTest::keyClicks(form->txt, QStringLiteral(" (moved)"));
                Press(form->cmdOk);
                QVERIFY(form->IsClosing());
                break;
            }
            case Scenario::WrongPasswordThenCancel:
                script.Then(EnterSecret(kWrongPassword.Secret())).Then(Cancel());
                rig.Click(2);
                QCOMPARE(rig.Editor(), nullptr);
                QCOMPARE(script.shown, 2);
                break;
            case Scenario::NewLockedNote: {
                TextForm* form = rig.New();
                QVERIFY(form);
                TypeSecret(form->txt, kText.Secret());
                Tick(form->chkPswd);
                TypeSecret(form->txtPswd, kNewPassword.Secret());
                TypeSecret(form->cnfPswd, kNewPassword.Secret());
                Press(form->cmdOk);
                QVERIFY(form->IsClosing());
                break;
            }
            }
            QCOMPARE(script.unexpected, 0);
            const QStringList left = Leftovers(secrets);
            QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1String("; "))));
        }
        // The bar and its store gone too.
        const QStringList left = Leftovers(secrets);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1String("; "))));
    }
};

int main(int argc, char** argv) {
    // Before anything else runs: a child of a process with threads may not seal safely.
    seeded = SealInChild();
    QApplication app(argc, argv);
    TestSecretsInMemory test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_secrets_in_memory.moc"

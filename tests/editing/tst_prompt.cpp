// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/commandrig.h"
#include "platform/twips.h"
#include "shared/appstate.h"
#include "store/notekeys.h"
#include "store/secrets.h"

#include <QAction>
#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace quillet;
using namespace quillet::test;

namespace {

// A command that only passes the gate and records what it was let through with.
struct Probe {
    // What a grant gave out, copied because the grant itself lasts only as long as the command's
    // handler.
    struct Run {
        int note;
        bool locked;
        QString password;
    };
    // The handler keeps the address of this object and of the rig, so a Probe must stay where it
    // was made and must not outlive the rig.
    explicit Probe(CommandRig& rig) {
        QObject::connect(&action, &QAction::triggered, [this, &rig] {
            // Returns only when the wait is over. Another run can start and finish inside it, so
            // the entries in runs are in order of completion, not of starting.
            const NoteGrant g = rig.gate().AskNotePassword();
            if (g) {
                runs.append({g.Note(), g.Locked(), g.Password()});
            } else {
                // Once all calls have returned, this and the size of runs add up to the number of
                // runs started.
                ++abandoned;
            }
        });
    }
    // As a click on panel n does: the note becomes current and the command runs.
    void On(int n) {
        // Set before the trigger, because the gate asks about whichever note is current.
        CurrentNote = qint16(n);
        action.trigger();
    }
    QAction action;
    QList<Run> runs;
    int abandoned = 0;
};

const QString kInvalid = QStringLiteral("The entered password isn't valid!");

// Note i + 1 gets password i and the text "text of i + 1"; an empty password leaves it unlocked.
// Notes({"", "pw"}) gives an open note 1 and a locked note 2.
QList<NoteSeed> Notes(const QList<QString>& passwords) {
    QList<NoteSeed> seeds;
    for (int i = 0; i < passwords.size(); ++i) {
        seeds.append({QStringLiteral("text of %1").arg(i + 1), passwords[i], {}, {}});
    }
    return seeds;
}

// A deleteLater is carried out by an event loop, and a test function does not return to one before
// it ends. The null receiver stands for all objects.
void DeliverDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// AskNotePassword does not return until its wait ends, so each test queues its script steps first
// and then asks, directly or through a Probe. A step runs when a prompt is shown and acts as the
// user. CurrentNote and PromptState are shared by the whole program, so each test sets the current
// note itself before asking.
class TestPrompt final : public QObject {
    Q_OBJECT
private slots:
    void layout() {
        CommandRig rig;
        rig.Start(Notes({"pw"}));
        PromptScript script(rig.gate());
        // The prompt exists only during the wait, so its looks are checked from inside the step,
        // and the click on Cancel at the end lets the gate return.
        script.Then([](PasswordPrompt& p) {
            // At 15 twips to the pixel, 2175 twips are 145 pixels and 1480 are 98.67, rounded up
            // to 99.
            QCOMPARE(p.size(), QSize(145, 99));
            // Centred on the 1024 x 768 screen: (15360 - 2175) / 2, (11520 - 1480) / 2 twips.
            QCOMPARE(p.pos(), QPoint(TwipsToPx(6592), TwipsToPx(5020)));
            QVERIFY(p.windowFlags().testFlag(Qt::FramelessWindowHint));
            // The panels must stay clickable while the prompt waits; the tests that start a second
            // command inside the wait depend on it.
            QVERIFY(!p.isModal());
            QCOMPARE(p.Picture1->geometry(), QRect(3, 3, 138, 93));
            QCOMPARE(p.Frame1->title(), QStringLiteral("Password:"));
            QCOMPARE(p.Frame1->geometry(), TwipsToPx(QRect(80, 0, 1830, 800)));
            QCOMPARE(p.txtKey->geometry(), TwipsToPx(QRect(120, 300, 1575, 285)));
            QCOMPARE(p.cmd->geometry(), TwipsToPx(QRect(90, 900, 850, 375)));
            QCOMPARE(p.cmdCan->geometry(), TwipsToPx(QRect(1110, 900, 800, 375)));
            QCOMPARE(p.cmd->text(), QStringLiteral("Ok"));
            QCOMPARE(p.cmdCan->text(), QStringLiteral("Cancel"));
            QVERIFY(p.cmd->isDefault());
            QCOMPARE(p.txtKey->echoMode(), QLineEdit::Password);
            QCOMPARE(p.txtKey->maxLength(), 8);
            QVERIFY(p.txtKey->text().isEmpty());
            QCOMPARE(p.focusWidget(), p.txtKey);
            // The Tab order runs from the box to Ok and on to Cancel.
            QCOMPARE(p.txtKey->nextInFocusChain(), p.cmd);
            QCOMPARE(p.cmd->nextInFocusChain(), p.cmdCan);
            QTest::mouseClick(p.cmdCan, Qt::LeftButton);
        });
        CurrentNote = 1;
        QVERIFY(!rig.gate().AskNotePassword());
        QCOMPARE(script.shown, 1);
    }

    // Every character shows as "*", the ninth is refused typed or pasted, Esc does nothing and
    // Enter answers like "Ok".
    void typingInThePasswordBox() {
        CommandRig rig;
        // The password is as long as the box allows, so the pasted text, cut from eleven
        // characters to eight, is exactly the right one.
        rig.Start(Notes({"abcdefgh"}));
        PromptScript script(rig.gate());
        script.Then([](PasswordPrompt& p) {
            QTest::keyClicks(p.txtKey, QStringLiteral("123456789"));
            QCOMPARE(p.txtKey->text(), QStringLiteral("12345678"));
            QCOMPARE(p.txtKey->displayText(), QStringLiteral("********"));
            p.txtKey->clear();
            QGuiApplication::clipboard()->setText(QStringLiteral("abcdefghijk"));
            p.txtKey->paste();
            QCOMPARE(p.txtKey->text(), QStringLiteral("abcdefgh"));
            // An ordinary QDialog would be rejected by this key; here the prompt stays open and
            // the state stays Waiting.
            QTest::keyClick(p.txtKey, Qt::Key_Escape);
            QVERIFY(p.isVisible());
            QCOMPARE(PromptState, PromptStateValue::Waiting);
            QTest::keyClick(p.txtKey, Qt::Key_Return);
        });
        CurrentNote = 1;
        const NoteGrant grant = rig.gate().AskNotePassword();
        QVERIFY(grant);
        // The grant hands on the password that was typed, which the command needs to open the
        // note's text.
        QCOMPARE(grant.Password(), QStringLiteral("abcdefgh"));
        QCOMPARE(PromptState, PromptStateValue::Accepted);
    }

    void unlockedNoteOpensNoPrompt() {
        CommandRig rig;
        rig.Start(Notes({""}));
        PromptScript script(rig.gate());
        CurrentNote = 1;
        const NoteGrant grant = rig.gate().AskNotePassword();
        QVERIFY(grant);
        // A grant can be valid without a lock. The state tells the two ways through apart:
        // NotLocked here, Accepted after a right password.
        QVERIFY(!grant.Locked());
        QCOMPARE(grant.Note(), 1);
        QCOMPARE(PromptState, PromptStateValue::NotLocked);
        QCOMPARE(script.shown, 0);
    }

    void wrongThreeTimesThenRight() {
        CommandRig rig;
        rig.Start(Notes({"", "right"}));
        PromptScript script(rig.gate());
        // An empty entry is refused like any wrong one, and "RIGHT" shows that case matters.
        script.Then(Enter("wrong")).Then(Enter("")).Then(Enter("RIGHT")).Then(Enter("right"));
        QList<PromptStateValue> statesDuringMessages;
        QList<bool> promptOpenDuringMessages;
        // Runs while each refusal is on the screen, the only time at which the state between two
        // prompts can be seen.
        rig.rig.dialogs.duringMessage = [&] {
            statesDuringMessages.append(PromptState);
            promptOpenDuringMessages.append(rig.gate().Prompt() != nullptr);
        };
        CurrentNote = 2;
        const NoteGrant grant = rig.gate().AskNotePassword();
        QVERIFY(grant);
        QCOMPARE(grant.Note(), 2);
        QVERIFY(grant.Locked());
        QCOMPARE(grant.Password(), QStringLiteral("right"));
        QCOMPARE(script.shown, 4);
        QCOMPARE(script.unexpected, 0);
        // Each of the four prompts came up with an empty box, so no rejected entry is carried
        // over.
        QCOMPARE(script.textsOnShow, QStringList(4, QString()));
        QCOMPARE(rig.rig.dialogs.messages.size(), 3);
        for (const auto& m : rig.rig.dialogs.messages) {
            QCOMPARE(m.text, kInvalid);
            QCOMPARE(m.icon, Dialogs::Icon::Stop);
            QCOMPARE(m.buttons, Dialogs::Buttons::Ok);
        }
        // The dialog is gone before the message shows; the rejection is told after it.
        QCOMPARE(statesDuringMessages, QList<PromptStateValue>(3, PromptStateValue::Waiting));
        QCOMPARE(promptOpenDuringMessages, QList<bool>(3, false));
        QCOMPARE(rig.gate().Prompt(), nullptr);
        // Asking for a password, refused or accepted, leaves nothing to be written to the store.
        QVERIFY(!rig.store().HasPendingChanges());
    }

    void cancelAfterAWrongEntry() {
        CommandRig rig;
        rig.Start(Notes({"secret"}));
        // Taken before the prompt opens, to show that a cancelled command leaves the bar looking
        // as it did.
        const BarLook before = LookOf(rig.bar());
        PromptScript script(rig.gate());
        script.Then(Enter("guess")).Then(Cancel());
        CurrentNote = 1;
        QVERIFY(!rig.gate().AskNotePassword());
        QCOMPARE(PromptState, PromptStateValue::Cancelled);
        QCOMPARE(script.shown, 2);
        QCOMPARE(rig.rig.dialogs.messages.size(), 1);
        // A QPointer turns null when its object is destroyed, so it shows that the closed prompt
        // really goes once the pending deletes are delivered.
        QPointer<PasswordPrompt> last = script.prompts.last();
        DeliverDeletes();
        QVERIFY(!last);
        QVERIFY(LookOf(rig.bar()) == before);
        QVERIFY(!rig.store().HasPendingChanges());
    }

    // Closing the prompt from outside, as the window manager may, cancels it.
    void closingThePromptCancels() {
        CommandRig rig;
        rig.Start(Notes({"secret"}));
        PromptScript script(rig.gate());
        // No button is pressed, yet the wait has to end, and with the same state as after Cancel.
        script.Then([](PasswordPrompt& p) { p.close(); });
        CurrentNote = 1;
        QVERIFY(!rig.gate().AskNotePassword());
        QCOMPARE(PromptState, PromptStateValue::Cancelled);
    }

    // The lock is read at the click and again before every new prompt.
    void lockIsReadAfresh_data() {
        // The first word says what happens to the lock and the rest says when; the test takes both
        // from the text by its start and its end.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("secondEntry");
        QTest::addColumn<bool>("lockedAtEnd");
        QTest::addColumn<int>("prompts");
        // The wrong entry is refused, the lock goes while the message is open, and the gate finds
        // none when it looks again: it grants without a second prompt.
        QTest::newRow("removed while the message shows") << "unlock during message"
                                                         << "" << false << 1;
        // "old" is checked against the new lock and refused, so a second prompt follows, which
        // "new" answers.
        QTest::newRow("changed before the click") << "relock before click"
                                                  << "new" << true << 2;
        // With the lock gone, "old" is still refused with a message, and only the next look at the
        // lock lets the command through. That makes one prompt.
        QTest::newRow("removed before the click") << "unlock before click"
                                                  << "" << false << 1;
    }
    void lockIsReadAfresh() {
        QFETCH(QString, change);
        QFETCH(QString, secondEntry);
        QFETCH(bool, lockedAtEnd);
        QFETCH(int, prompts);
        CommandRig rig;
        rig.Start(Notes({"old"}));
        SettingsStore& s = rig.store();
        auto apply = [&](const QString& what) {
            if (what.startsWith(QLatin1String("unlock"))) {
                s.DeleteKey(kOptions, NoteKey(1));
            } else {
                // The minimal cost keeps the key derivation quick; the lock works the same way.
                s.WriteValue(kOptions, NoteKey(1), *MakeVerifier("new", KdfCost::Minimal()));
            }
        };
        PromptScript script(rig.gate());
        if (change.endsWith(QLatin1String("during message"))) {
            script.Then(Enter("wrong"));
            rig.rig.dialogs.duringMessage = [&] { apply(change); };
        } else {
            script.Then([&](PasswordPrompt& p) {
                // Applied while the prompt is open but before its answer, so the entry meets a
                // lock other than the one the prompt was opened for.
                apply(change);
                Enter("old")(p);
            });
            // Used only in the row where the lock is replaced; the other one ends after a single
            // prompt.
            script.Then(Enter(secondEntry));
        }
        CurrentNote = 1;
        const NoteGrant grant = rig.gate().AskNotePassword();
        QVERIFY(grant);
        QCOMPARE(grant.Locked(), lockedAtEnd);
        // Without a lock at the end the grant carries no password, even though one was typed on
        // the way.
        QCOMPARE(grant.Password(), lockedAtEnd ? secondEntry : QString());
        QCOMPARE(script.shown, prompts);
        // Each of the three rows has exactly one refusal, whether or not a second prompt follows
        // it.
        QCOMPARE(rig.rig.dialogs.messages.size(), 1);
    }

    // A password counts only for the lock it was accepted against, on the note it was asked for.
    void acceptanceForAnotherLockAsksAgain_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("lock replaced right after the click") << "relock";
        QTest::newRow("accepted while another note was current") << "other note";
    }
    void acceptanceForAnotherLockAsksAgain() {
        QFETCH(QString, what);
        CommandRig rig;
        rig.Start(Notes({"one", "two"}));
        PromptScript script(rig.gate());
        script.Then([&](PasswordPrompt& p) {
            if (what == QLatin1String("relock")) {
                // "one" is right for the lock at that moment, but the lock is replaced before the
                // waiting call goes on, so the acceptance no longer counts.
                Enter("one")(p);
                rig.store().WriteValue(kOptions, NoteKey(1),
                                       *MakeVerifier("new", KdfCost::Minimal()));
            } else {
                // "two" is accepted for note 2, and note 1 is current again before the gate looks.
                // Going by the accepted state alone would open note 1 with the password of note 2.
                CurrentNote = 2;
                Enter("two")(p);
                CurrentNote = 1;
            }
        });
        script.Then(Cancel());
        CurrentNote = 1;
        QVERIFY(!rig.gate().AskNotePassword());
        // The second prompt is the proof: the first acceptance was not enough, and it takes the
        // Cancel to end the wait.
        QCOMPARE(script.shown, 2);
        QCOMPARE(script.unexpected, 0);
    }

    // Read of locked note 2 waits; a click on locked note 4 runs Read nested in the wait.
    void twoLockedNotesEachOpenOnlyWithTheirOwnPassword_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("the second note's password") << "four";
        QTest::newRow("the first note's password, then cancel") << "two";
    }
    void twoLockedNotesEachOpenOnlyWithTheirOwnPassword() {
        QFETCH(QString, typed);
        CommandRig rig;
        rig.Start(Notes({"", "two", "", "four"}));
        Probe probe(rig);
        PromptScript script(rig.gate());
        // This step runs inside the wait for note 2 and starts a second run for note 4, so the
        // steps after it answer for note 4.
        script.Then([&](PasswordPrompt&) { probe.On(4); });
        script.Then(Enter(typed)).Then(Cancel());
        probe.On(2);
        // With "four" the inner run gets through and the outer one is given up, leaving the queued
        // Cancel unused. "two" is wrong for note 4, so a message and the Cancel follow and both
        // runs are given up.
        if (typed == QLatin1String("four")) {
            QCOMPARE(probe.runs.size(), 1);
            QCOMPARE(probe.runs[0].note, 4);
            QCOMPARE(probe.runs[0].password, QStringLiteral("four"));
            QCOMPARE(script.shown, 2);
        } else {
            QVERIFY(probe.runs.isEmpty());
            QCOMPARE(rig.rig.dialogs.messages.size(), 1);
        }
        // Two runs were started, so 2 - 1 = 1 is given up in the first row and 2 - 0 = 2 in the
        // second.
        QCOMPARE(probe.abandoned, 2 - probe.runs.size());
        QCOMPARE(rig.gate().Prompt(), nullptr);
    }

    // A double click runs the command twice for one panel: the second run shares the prompt.
    void secondRunForTheSameNoteSharesThePrompt_data() {
        QTest::addColumn<bool>("right");
        QTest::newRow("right password") << true;
        QTest::newRow("cancel") << false;
    }
    void secondRunForTheSameNoteSharesThePrompt() {
        QFETCH(bool, right);
        CommandRig rig;
        rig.Start(Notes({"", "", "pw"}));
        Probe probe(rig);
        PromptScript script(rig.gate());
        script.Then([&](PasswordPrompt&) { probe.On(3); });
        script.Then(right ? Enter("pw") : Cancel());
        probe.On(3);
        QCOMPARE(script.shown, 2);
        // The prompt was shown twice but is one and the same object: the second run takes over the
        // open one.
        QCOMPARE(script.prompts[0], script.prompts[1]);
        QCOMPARE(script.unexpected, 0);
        // One answer settles both runs: a right password lets both through, a Cancel ends both.
        QCOMPARE(probe.runs.size(), right ? 2 : 0);
        QCOMPARE(probe.abandoned, right ? 0 : 2);
        for (const auto& run : probe.runs) {
            QCOMPARE(run.note, 3);
            QCOMPARE(run.password, QStringLiteral("pw"));
        }
    }

    // The user turns to a note without a password: that one opens, the wait for the other ends.
    void clickOnAnUnlockedPanelEndsTheWait() {
        CommandRig rig;
        rig.Start(Notes({"", "pw"}));
        Probe probe(rig);
        PromptScript script(rig.gate());
        // Note 1 has no lock, so the inner run passes at once and no further prompt is shown; the
        // outer run then counts as given up.
        script.Then([&](PasswordPrompt&) { probe.On(1); });
        probe.On(2);
        QCOMPARE(probe.runs.size(), 1);
        QCOMPARE(probe.runs[0].note, 1);
        QVERIFY(!probe.runs[0].locked);
        QCOMPARE(probe.abandoned, 1);
        QCOMPARE(rig.gate().Prompt(), nullptr);
        QCOMPARE(script.unexpected, 0);
    }

    // Deletes run inside the wait and renumber notes: the waiting command follows its note.
    void deleteInsideTheWait_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("another note; the waited one moves in") << "other";
        QTest::newRow("the waited note itself") << "same";
        QTest::newRow("delete all") << "all";
    }
    void deleteInsideTheWait() {
        QFETCH(QString, what);
        CommandRig rig;
        rig.Start(Notes({"", "", "three"}));
        Probe probe(rig);
        PromptScript script(rig.gate());
        // Note 2 is unlocked, so its delete passes the gate without a question. Note 3, the last
        // one, moves into number 2, and the run waiting for it goes on as a run for note 2.
        if (what == QLatin1String("other")) {
            script.Then([&](PasswordPrompt&) {
                CurrentNote = 2;
                rig.bar().mnuDelete->trigger();
            });
            script.Then(Enter("three"));
        } else if (what == QLatin1String("same")) {
            // The current note is still 3, so the delete needs the same password and asks for it
            // inside the wait. "three" lets it through, and the first run then finds its note
            // gone.
            script.Then([&](PasswordPrompt&) { rig.bar().mnuDelete->trigger(); });
            script.Then(Enter("three"));
        } else {
            script.Then([&](PasswordPrompt&) {
                // Delete all asks for confirmation, so the answer has to be ready before the
                // trigger. No second step is queued, because the prompt has to go along with the
                // notes.
                rig.rig.dialogs.answers = {Dialogs::Answer::Yes};
                rig.bar().mnuDelAll->trigger();
            });
        }
        probe.On(3);
        QCOMPARE(script.unexpected, 0);
        QCOMPARE(rig.gate().Prompt(), nullptr);
        if (what == QLatin1String("other")) {
            QCOMPARE(probe.runs.size(), 1);
            QCOMPARE(probe.runs[0].note, 2);
            // Opening number 002 with the granted password gives the text of the former note 3, so
            // number and password still belong together after the move.
            const auto text =
                OpenText(probe.runs[0].password, rig.store().ReadValue(kNotes, "002"));
            QCOMPARE(text.text, QStringLiteral("text of 3"));
        } else {
            QCOMPARE(probe.abandoned, 1);
            QVERIFY(probe.runs.isEmpty());
        }
    }
};

// Supplies this file's own main, so it builds as a separate program. The include after it brings
// in the moc output that a Q_OBJECT class declared in a .cpp file needs.
QTEST_MAIN(TestPrompt)
#include "tst_prompt.moc"

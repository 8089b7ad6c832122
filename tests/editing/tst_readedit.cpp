// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/commandrig.h"
#include "editing/editorrig.h"
#include "shared/appstate.h"
#include "store/notekeys.h"
#include "store/secrets.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace quillet;
using namespace quillet::test;

namespace {

// Drives the bar's clicks and menu actions and checks what Read and Edit show, ask and store for
// plain, reminder and locked notes. A test seeds a CommandRig, queues PromptScript steps where a
// password may be asked, runs the command, then looks at the TextForm, the recorded dialogs and
// the store. The steps have to be queued first, because the prompt is answered while the command
// is still running. Where nothing may be written, Everything is taken before and compared after.
// Flush also runs after each test row, and OpenEditors skips hidden and closing windows, so one
// that only awaits deletion does not count as open.
QList<TextForm*> OpenEditors() {
    QList<TextForm*> open;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* f = qobject_cast<TextForm*>(w); f && f->isVisible() && !f->IsClosing()) {
            open.append(f);
        }
    }
    return open;
}

// Every value of the store, to show that a command wrote nothing.
QStringList Everything(SettingsStore& s) {
    QStringList all;
    for (const QString& section : {kOptions, kNotes, kTimes}) {
        // A count that cannot be had is taken as 0, so the section then adds "name:0" and the
        // value of key 0 only.
        const int count = s.CountKeys(section).value_or(0);
        // The count goes into the list too, so an added or removed key shows up even when the
        // values read below are the same.
        all << QStringLiteral("%1:%2").arg(section).arg(count);
        // Notes are numbered from 1, so the loop has to include count itself: with 2 keys it reads
        // 0, 1 and 2. The "<missing>" default keeps an absent key apart from one that holds an
        // empty text.
        for (int k = 0; k <= count; ++k) {
            all << s.ReadValue(section, NoteKey(k), QStringLiteral("<missing>"));
        }
    }
    return all;
}

// Carries out the deleteLater calls still pending, for all objects, since the receiver is null.
// The tests do not return to an event loop of their own between steps, so without this closed
// windows could linger into the next step.
void Flush() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The messages are spelled out here in full and compared word for word, so a change of wording in
// the program has to be repeated here. After this one the password prompt comes back; after
// kCannotOpenNow the command ends with no editor.
const QString kCannotCheck = QStringLiteral(
    "The password cannot be checked now: there is not enough memory to test it. Please try "
    "again in a moment.");
const QString kCannotOpenNow = QStringLiteral(
    "The note cannot be opened now: there is not enough memory to unlock it. Please try again "
    "in a moment.");
// Expected inside the read-only text box itself, not in a dialog.
const QString kUnopenedRead = QStringLiteral(
    "The text of this note cannot be opened: what is stored for it is damaged or was changed "
    "outside Quillet. It is kept as it is; only Delete removes it, or a new text saved with "
    "Edit replaces it.");
// Expected in a Stop dialog, while the editor opens with an empty text box.
const QString kUnopenedEdit = QStringLiteral(
    "The text of this note cannot be opened: what is stored for it is damaged or was changed "
    "outside Quillet. It is kept as it is. The editor opens empty; only saving a new text "
    "replaces the one that cannot be opened.");
// Expected as a Yes/No question on Save; only Yes may let the stored text be replaced.
const QString kReplaceUnopened = QStringLiteral(
    "The stored text of this note could not be opened. Saving replaces it with what this window "
    "holds, and it is lost for good. Save anyway?");

// A password hash that may have at most this much memory.
KdfCost WithMemory(size_t bytes) {
    KdfCost cost = KdfCost::Minimal();
    // Only the limit varies, the cost of the hash stays minimal. With 1 byte even the smallest
    // hash cannot run; with 8192 that one runs, but one that needs 16384 does not.
    cost.memAvailable = bytes;
    return cost;
}

// Ways a locked note's stored text comes to not open under the password its lock accepts.
enum class Broken { FlippedByte, OtherPassword, NotASeal, Truncated };

// Gives the text to store for note 2 in aSealThatWillNotOpen, whose lock is made for "pw". Sealing
// must succeed here, since the results are dereferenced unchecked.
QString BrokenSeal(Broken how) {
    const QString good =
        *SealText(QStringLiteral("pw"), QStringLiteral("the real text"), KdfCost::Minimal());
    switch (how) {
    case Broken::FlippedByte: {
        QString s = good;
        // The fifth character from the end: in a seal of 60 characters that is index 55, with four
        // unchanged ones after it. Swapping A for B, and anything else for A, makes sure that the
        // character really changes while the length stays the same.
        const qsizetype i = s.size() - 5;
        s[i] = s[i] == u'A' ? u'B' : u'A';
        return s;
    }
    case Broken::OtherPassword:
        // A sync conflict: the lock of one copy, the text of another.
        return *SealText(QStringLiteral("other"), QStringLiteral("the real text"),
                         KdfCost::Minimal());
    case Broken::NotASeal:
        // Keeps a prefix but has no sealed content behind it, so this covers text that cannot even
        // be read as a seal.
        return QStringLiteral("qs1$edited by hand");
    case Broken::Truncated:
        return good.left(good.size() - 10);
    }
    // Each enumerator returns above; this gives the function a result on the path after the switch
    // as well.
    return good;
}

} // namespace

class TestReadEdit final : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each data row, also after a failed one, so a row does not see
    // windows the previous one left for deletion.
    void cleanup() { Flush(); }

    void readShowsTheTextReadOnly_data() {
        QTest::addColumn<NoteSeed>("note");
        QTest::addColumn<bool>("dropText");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << NoteSeed{"Dentist at 3", {}, {}, {}} << false << "Dentist at 3";
        QTest::newRow("reminder") << NoteSeed{"Call Bob", {}, "12/24/2026", "18:30:00"} << false
                                  << "Call Bob";
        QTest::newRow("locked") << NoteSeed{"PIN 1234", "pw", {}, {}} << false << "PIN 1234";
        QTest::newRow("empty text") << NoteSeed{"", {}, {}, {}} << false << "";
        // A missing text is told to the user only for an unlocked note. The locked row below
        // expects an empty box instead, and still one password prompt, because the lock is stored
        // in kOptions and outlives the deleted text.
        QTest::newRow("unlocked, text missing")
            << NoteSeed{"x", {}, {}, {}} << true << "Not found!";
        QTest::newRow("locked, text missing") << NoteSeed{"x", "pw", {}, {}} << true << "";
    }
    void readShowsTheTextReadOnly() {
        QFETCH(NoteSeed, note);
        QFETCH(bool, dropText);
        QFETCH(QString, shown);
        CommandRig rig;
        // The note under test comes second, so a command that fell back to the first note would
        // show "first" and fail.
        rig.Start({NoteSeed{"first", {}, {}, {}}, note});
        if (dropText) {
            rig.store().DeleteKey(kNotes, NoteKey(2));
        }
        // Committed before the snapshot, so that HasPendingChanges further down can only be true
        // through something Read itself wrote.
        rig.store().Commit();
        const QStringList stored = Everything(rig.store());
        const BarLook look = LookOf(rig.bar());
        PromptScript script(rig.gate());
        // Queued for unlocked notes as well, where it must stay unused: script.shown is then
        // expected to be 0.
        script.Then(Enter(note.password));

        rig.Click(2);

        QCOMPARE(script.shown, note.password.isEmpty() ? 0 : 1);
        TextForm* form = rig.Editor();
        QVERIFY(form);
        QCOMPARE(form->txt->Text(), shown);
        QCOMPARE(form->cmdOk->text(), QStringLiteral("Close"));
        QVERIFY(form->txt->isReadOnly());
        QCOMPARE(form->Label1->text(), QString());
        QVERIFY(!form->chkTime->isVisible());
        QVERIFY(!form->cmdCan->isVisible());
        QVERIFY(!rig.rig.stacking.IsTopmost(form));
        QCOMPARE(CurrentNote, qint16(2));
        QCOMPARE(Everything(rig.store()), stored);
        QVERIFY(!rig.store().HasPendingChanges());
        QVERIFY(LookOf(rig.bar()) == look);
        // The bar must look the same after a restart too, which shows that Read left nothing
        // behind that only takes effect at the next start. Rows with a deleted text leave this
        // out.
        if (!dropText) {
            rig.Restart();
            QVERIFY(LookOf(rig.bar()) == look);
        }
    }

    void editOpensTheNoteReadyToChange_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QList<NoteSeed>>("notes");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        // The other note has a reminder in each row. In the plain row the editor must therefore
        // show the bare words "Date" and "Time", and not the reminder of note 1.
        const NoteSeed other{"other", {}, "12/31/2026", "07:00:00"};
        QTest::newRow("plain") << "en_US" << QList<NoteSeed>{other, {"Dentist", {}, {}, {}}}
                               << "Date"
                               << "Time";
        // Times are stored in 24-hour form and shown in the form of the locale: 14:05:00 becomes
        // 2:05:00 PM here and stays 14:05:00 in the next row.
        QTest::newRow("reminder, 12-hour clock")
            << "en_US" << QList<NoteSeed>{other, {"Dentist", {}, "12/24/2026", "14:05:00"}}
            << "12/24/2026"
            << "2:05:00 PM";
        QTest::newRow("reminder, 24-hour clock")
            << "de_DE" << QList<NoteSeed>{other, {"Dentist", {}, "24.12.2026", "14:05:00"}}
            << "24.12.2026"
            << "14:05:00";
    }
    void editOpensTheNoteReadyToChange() {
        QFETCH(QString, locale);
        QFETCH(QList<NoteSeed>, notes);
        QFETCH(QString, date);
        QFETCH(QString, time);
        CommandRig rig;
        // Set before Start, so that the whole run, from the seeding on, uses the locale of the
        // row.
        rig.rig.dates = DateTimeTexts(QLocale(locale));
        rig.Start(notes);
        rig.store().Commit();
        const QStringList stored = Everything(rig.store());

        rig.Choose(rig.bar().mnuEdit, 2);

        TextForm* form = rig.Editor();
        QVERIFY(form);
        QCOMPARE(form->Note(), 2);
        QCOMPARE(form->txt->Text(), QStringLiteral("Dentist"));
        QCOMPARE(form->cmdOk->text(), QStringLiteral("Save"));
        QCOMPARE(form->Label1->text(), QStringLiteral("Edit the note..."));
        QVERIFY(form->cmdCan->isVisible());
        QVERIFY(rig.rig.stacking.IsTopmost(form));
        // Derived from the expected text: a row that expects the bare word "Date" is the one
        // without a reminder.
        const bool reminder = date != QLatin1String("Date");
        QCOMPARE(form->chkTime->isChecked(), reminder);
        QVERIFY(!form->chkPswd->isChecked());
        // A note has either a reminder or a password, so a set reminder disables the password box.
        // editOfALockedNote checks the opposite direction.
        QCOMPARE(form->chkPswd->isEnabled(), !reminder);
        QCOMPARE(form->txtDate->text(), date);
        QCOMPARE(form->txtTime->text(), time);
        QCOMPARE(form->txtDate->isEnabled(), reminder);
        QCOMPARE(form->txtTime->isEnabled(), reminder);
        if (!reminder) {
            // focusWidget names the child that gets the focus once the window is active, so this
            // does not depend on the window system activating the window.
            QCOMPARE(form->focusWidget(), form->txt);
            // The caret stands behind the last character, "Dentist" having 7, so typing goes on at
            // the end of the text.
            QCOMPARE(form->txt->textCursor().position(), 7);
        }
        QCOMPARE(Everything(rig.store()), stored);
    }

    // The password hash finds no memory: the prompt says the check could not run, never that
    // the password was wrong, and asks again; nothing opens and nothing changes.
    void aCheckThatCannotRunIsNotAWrongPassword_data() {
        QTest::addColumn<QString>("typed");
        // Both rows expect the same outcome: as long as the hash cannot run, a right password
        // cannot be told from a wrong one.
        QTest::newRow("right password") << "pw";
        QTest::newRow("wrong password") << "wrong";
    }
    void aCheckThatCannotRunIsNotAWrongPassword() {
        QFETCH(QString, typed);
        CommandRig rig({}, WithMemory(1));
        rig.Start({{"secret", "pw", {}, {}}});
        rig.store().Commit();
        const QStringList stored = Everything(rig.store());
        PromptScript script(rig.gate());
        // The first step triggers the message, the second ends the prompt that comes back. Without
        // the Cancel the script would have no answer for that second prompt.
        script.Then(Enter(typed)).Then(Cancel());
        rig.Click(1);
        QCOMPARE(script.shown, 2);
        QCOMPARE(script.unexpected, 0);
        // The size is checked before the list is indexed, because a failed QCOMPARE leaves the
        // test function at once.
        QCOMPARE(rig.rig.dialogs.messages.size(), 1);
        QCOMPARE(rig.rig.dialogs.messages[0].text, kCannotCheck);
        QCOMPARE(rig.rig.dialogs.messages[0].icon, Dialogs::Icon::Stop);
        QCOMPARE(rig.Editor(), nullptr);
        QCOMPARE(Everything(rig.store()), stored);
    }

    // The password checks, but there is no memory to open the text with it: nothing opens, the
    // user hears why, and the note is left as it was (it is not taken for a damaged one).
    void aTextThatCannotBeOpenedNowOpensNothing_data() {
        QTest::addColumn<bool>("edit");
        QTest::newRow("read") << false;
        QTest::newRow("edit") << true;
    }
    void aTextThatCannotBeOpenedNowOpensNothing() {
        QFETCH(bool, edit);
        // Enough for the smallest hash, which the lock uses; not for the seal's.
        CommandRig rig({}, WithMemory(8192));
        rig.Start({{"plain", {}, {}, {}}});
        KdfCost bigger = KdfCost::Minimal();
        // Twice the 8192 bytes the rig may use, so the lock can be checked but the text cannot be
        // unsealed.
        bigger.memBytes = 16384;
        // Lock and text are written by hand over a plain note because they need different costs.
        // Both are made here with no such memory limit, so the shortage is met only when the
        // command runs.
        rig.store().WriteValue(kOptions, NoteKey(1),
                               *MakeVerifier(QStringLiteral("pw"), KdfCost::Minimal()));
        rig.store().WriteValue(kNotes, NoteKey(1),
                               *SealText(QStringLiteral("pw"), QStringLiteral("secret"), bigger));
        rig.store().Commit();
        const QStringList stored = Everything(rig.store());
        PromptScript script(rig.gate());
        script.Then(Enter("pw"));
        rig.Choose(edit ? rig.bar().mnuEdit : rig.bar().mnuRead, 1);
        // One prompt means that the password was accepted; the failure comes after it and must not
        // lead to a second question.
        QCOMPARE(script.shown, 1);
        QCOMPARE(rig.rig.dialogs.messages.size(), 1);
        QCOMPARE(rig.rig.dialogs.messages[0].text, kCannotOpenNow);
        QCOMPARE(rig.Editor(), nullptr);
        QVERIFY(OpenEditors().isEmpty());
        QCOMPARE(Everything(rig.store()), stored);
    }

    // A locked note whose stored text does not open under the password its lock accepted (a
    // damaged file, a hand edit, a sync conflict): Read says so instead of showing an empty
    // note; Edit says so and opens empty; nothing replaces the stored text unless the user,
    // told, saves over it. Until then it stays byte for byte, across restarts too.
    void aSealThatWillNotOpen_data() {
        QTest::addColumn<Broken>("how");
        QTest::newRow("a changed byte") << Broken::FlippedByte;
        QTest::newRow("sealed under another password") << Broken::OtherPassword;
        QTest::newRow("edited by hand") << Broken::NotASeal;
        QTest::newRow("cut short") << Broken::Truncated;
    }
    void aSealThatWillNotOpen() {
        QFETCH(Broken, how);
        const QString broken = BrokenSeal(how);
        CommandRig rig;
        rig.Start({{"plain", {}, {}, {}}, {"x", "pw", {}, {}}});
        // Only the text is replaced. The lock that Start made for "pw" stays, so the password is
        // accepted and the failure comes when the text is opened.
        rig.store().WriteValue(kNotes, NoteKey(2), broken);
        // Needed for the restart below, which is to find the broken text in the store.
        QVERIFY(rig.store().Commit());
        const QStringList stored = Everything(rig.store());

        // Read: the message where the text would be.
        {
            PromptScript script(rig.gate());
            script.Then(Enter("pw"));
            rig.Click(2);
            TextForm* form = rig.Editor();
            QVERIFY(form);
            QCOMPARE(form->cmdOk->text(), QStringLiteral("Close"));
            QCOMPARE(form->txt->Text(), kUnopenedRead);
            QVERIFY(form->txt->isReadOnly());
            // The reader is closed and flushed before the next command, so that the editor found
            // there is a new window.
            Press(form->cmdOk);
            Flush();
            QCOMPARE(Everything(rig.store()), stored);
        }
        // Edit, then Cancel: told, an empty editor, nothing written.
        {
            PromptScript script(rig.gate());
            script.Then(Enter("pw"));
            rig.Choose(rig.bar().mnuEdit, 2);
            TextForm* form = rig.Editor();
            QVERIFY(form);
            // The list has not been cleared since the start, so a size of 1 also shows that Read
            // raised no dialog of its own.
            QCOMPARE(rig.rig.dialogs.messages.size(), 1);
            QCOMPARE(rig.rig.dialogs.messages[0].text, kUnopenedEdit);
            QCOMPARE(rig.rig.dialogs.messages[0].icon, Dialogs::Icon::Stop);
            QCOMPARE(form->cmdOk->text(), QStringLiteral("Save"));
            QCOMPARE(form->txt->Text(), QString());
            // The note still counts as locked although its text did not open, so saving asks for a
            // password as usual.
            QVERIFY(form->chkPswd->isChecked());
            QVERIFY(rig.rig.stacking.IsTopmost(form));
            Press(form->cmdCan);
            Flush();
            QCOMPARE(Everything(rig.store()), stored);
        }
        // The stages share one rig and build on each other: reading and cancelling must leave the
        // broken text in place for the save that follows.
        rig.Restart();
        QCOMPARE(Everything(rig.store()), stored);
        // Edit and Save: asked first; No writes nothing and keeps the window; Yes replaces it.
        {
            // From here the messages count up: 1 for the notice on opening, 2 after the answer No,
            // 3 after Yes.
            rig.rig.dialogs.messages.clear();
            PromptScript script(rig.gate());
            script.Then(Enter("pw"));
            rig.Choose(rig.bar().mnuEdit, 2);
            TextForm* form = rig.Editor();
            QVERIFY(form);
            QTest::keyClicks(form->txt, QStringLiteral("written anew"));
            QTest::keyClicks(form->txtPswd, QStringLiteral("new"));
            QTest::keyClicks(form->cnfPswd, QStringLiteral("new"));
            rig.rig.dialogs.answers = {Dialogs::Answer::No};
            Press(form->cmdOk);
            QCOMPARE(rig.rig.dialogs.messages.size(), 2);
            QCOMPARE(rig.rig.dialogs.messages[1].text, kReplaceUnopened);
            QCOMPARE(rig.rig.dialogs.messages[1].icon, Dialogs::Icon::Question);
            QCOMPARE(rig.rig.dialogs.messages[1].buttons, Dialogs::Buttons::YesNo);
            // No keeps this same window with its text and passwords, so the second press of Save
            // below works without typing anything again.
            QVERIFY(!form->IsClosing());
            QCOMPARE(form->txt->Text(), QStringLiteral("written anew"));
            QCOMPARE(Everything(rig.store()), stored);

            rig.rig.dialogs.answers = {Dialogs::Answer::Yes};
            Press(form->cmdOk);
            QCOMPARE(rig.rig.dialogs.messages.size(), 3);
            QVERIFY(form->IsClosing());
            const QString now = rig.store().ReadValue(kNotes, NoteKey(2));
            // Text and lock must both have moved to the new password. If only one did, the note
            // would be left like the OtherPassword case, with a lock that accepts a password its
            // text does not open under.
            QCOMPARE(OpenText(QStringLiteral("new"), now).text, QStringLiteral("written anew"));
            QCOMPARE(
                CheckPassword(QStringLiteral("new"), rig.store().ReadValue(kOptions, NoteKey(2))),
                PasswordCheck::Matches);
        }
        Flush();
        // Once saved, the note opens as any other: no question the next time.
        {
            rig.rig.dialogs.messages.clear();
            PromptScript script(rig.gate());
            script.Then(Enter("new"));
            rig.Choose(rig.bar().mnuEdit, 2);
            TextForm* form = rig.Editor();
            QVERIFY(form);
            QCOMPARE(form->txt->Text(), QStringLiteral("written anew"));
            // The password boxes open empty even for a locked note, so the password has to be
            // typed again before Save.
            QTest::keyClicks(form->txtPswd, QStringLiteral("new"));
            QTest::keyClicks(form->cnfPswd, QStringLiteral("new"));
            Press(form->cmdOk);
            QVERIFY(rig.rig.dialogs.messages.isEmpty());
            QVERIFY(form->IsClosing());
        }
    }

    // Several records of one note: the one with the highest key is shown.
    void editShowsTheLastRecordOfTheNote() {
        CommandRig rig;
        rig.Start({{"one", {}, "12/24/2026", "09:00:00"}, {"two", {}, "12/30/2026", "10:00:00"}});
        // The new record belongs to note 1 but comes after the record of note 2, so the records of
        // one note need not lie next to each other. Its 21:15:30 is shown as 9:15:30 PM.
        rig.AppendRecord("12/25/2026", "21:15:30", 1);
        rig.Choose(rig.bar().mnuEdit, 1);
        QCOMPARE(rig.Editor()->txtDate->text(), QStringLiteral("12/25/2026"));
        QCOMPARE(rig.Editor()->txtTime->text(), QStringLiteral("9:15:30 PM"));
    }

    void editOfALockedNote() {
        CommandRig rig;
        rig.Start({{"plain", {}, {}, {}}, {"the secret text", "pw", {}, {}}});
        PromptScript script(rig.gate());
        script.Then(Enter("pw"));
        rig.Choose(rig.bar().mnuEdit, 2);
        TextForm* form = rig.Editor();
        QVERIFY(form);
        QCOMPARE(form->txt->Text(), QStringLiteral("the secret text"));
        QVERIFY(form->chkPswd->isChecked());
        QVERIFY(form->txtPswd->isEnabled() && form->cnfPswd->isEnabled());
        // The password just given is not carried over into the boxes. The user has to type one to
        // save, which is why the focus starts in txtPswd and not in the text.
        QVERIFY(form->txtPswd->text().isEmpty() && form->cnfPswd->text().isEmpty());
        QVERIFY(!form->chkTime->isEnabled());
        QVERIFY(!form->txtTime->isEnabled() && !form->txtDate->isEnabled());
        QCOMPARE(form->focusWidget(), form->txtPswd);
    }

    void cancellingThePasswordOpensNothing_data() {
        QTest::addColumn<bool>("edit");
        QTest::newRow("read") << false;
        QTest::newRow("edit") << true;
    }
    void cancellingThePasswordOpensNothing() {
        QFETCH(bool, edit);
        CommandRig rig;
        rig.Start({{"secret", "pw", {}, {}}});
        PromptScript script(rig.gate());
        // A wrong password brings the prompt back, so it takes the Cancel to end the command: two
        // prompts in all, for Read and Edit alike.
        script.Then(Enter("no")).Then(Cancel());
        rig.Choose(edit ? rig.bar().mnuEdit : rig.bar().mnuRead, 1);
        QCOMPARE(rig.Editor(), nullptr);
        QVERIFY(OpenEditors().isEmpty());
        QCOMPARE(script.shown, 2);
    }

    // A double click: the bar's click and double-click handlers each make the panel current and
    // run Read, the second inside the first one's wait.
    void doubleClickOnAPanel_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("plain note") << "" << false;
        QTest::newRow("locked, right password") << "pw" << false;
        QTest::newRow("locked, cancel") << "pw" << true;
    }
    void doubleClickOnAPanel() {
        QFETCH(QString, password);
        QFETCH(bool, cancel);
        CommandRig rig;
        rig.Start({{"one", {}, {}, {}}, {"two", password, {}, {}}});
        PromptScript script(rig.gate());
        // The second click is made from inside the first prompt, which is how it arrives while the
        // first Read still waits. The step after this one answers the prompt that the inner Read
        // shows.
        script.Then([&](PasswordPrompt&) { rig.Click(2); });
        script.Then(cancel ? Cancel() : Enter(password));
        rig.Click(2);
        // A plain note shows no prompt, so the queued click does not run and the second one is
        // made here, after the first.
        if (password.isEmpty()) {
            rig.Click(2);
        }
        Flush();
        // The two steps have to be enough: the outer Read must not ask again once the inner one is
        // done.
        QCOMPARE(script.unexpected, 0);
        if (cancel) {
            QVERIFY(OpenEditors().isEmpty());
            return;
        }
        const QList<TextForm*> open = OpenEditors();
        QCOMPARE(open.size(), 1);
        QCOMPARE(open[0]->txt->Text(), QStringLiteral("two"));
        QCOMPARE(open[0]->cmdOk->text(), QStringLiteral("Close"));
    }

    // Read of one locked note waits; the user clicks another locked note and gives its
    // password: that note is shown, never the first one.
    void clickOnAnotherLockedNoteDuringTheWait() {
        CommandRig rig;
        rig.Start({{"text two", "two", {}, {}}, {"text four", "four", {}, {}}});
        PromptScript script(rig.gate());
        script.Then([&](PasswordPrompt&) { rig.Click(2); });
        // "four" fits only the lock of note 2, so the text shown also proves that the second
        // prompt asked for that note and not for the first.
        script.Then(Enter("four"));
        rig.Click(1);
        Flush();
        const QList<TextForm*> open = OpenEditors();
        QCOMPARE(open.size(), 1);
        QCOMPARE(open[0]->txt->Text(), QStringLiteral("text four"));
        QCOMPARE(script.unexpected, 0);
    }

    // A click on another panel, Read, Edit or New while a note is being written must not throw
    // away what was typed: the editor comes to the front and keeps its text and note.
    void commandsWaitForTheNoteBeingWritten_data() {
        QTest::addColumn<bool>("newNote");
        QTest::newRow("edit view") << false;
        QTest::newRow("new-note view") << true;
    }
    void commandsWaitForTheNoteBeingWritten() {
        QFETCH(bool, newNote);
        CommandRig rig;
        rig.Start({{"one", {}, {}, {}}, {"two", {}, {}, {}}});
        if (newNote) {
            rig.bar().mnuNew->trigger();
        } else {
            rig.Choose(rig.bar().mnuEdit, 1);
        }
        Flush();
        QList<TextForm*> open = OpenEditors();
        QCOMPARE(open.size(), 1);
        QTest::keyClicks(open[0]->txt, QStringLiteral(" typed"));
        // Read back from the box instead of spelled out, because the two views start with
        // different contents; in the edit view this is "one typed".
        const QString typed = open[0]->txt->Text();
        // Three commands that would each show something else: Read and Edit of note 2, then a new
        // note. They run without a pause, so a single one that gave up the editor would fail the
        // checks below.
        rig.Click(2);
        rig.Choose(rig.bar().mnuEdit, 2);
        rig.bar().mnuNew->trigger();
        Flush();
        open = OpenEditors();
        QCOMPARE(open.size(), 1);
        QCOMPARE(open[0]->txt->Text(), typed);
        QVERIFY(!open[0]->txt->isReadOnly());
        // Two notes give a count of 3, and the New that opens the new-note view adds one, which
        // makes 4. The New triggered while the note is being written must add no further panel.
        QCOMPARE(rig.bar().PanelCount(), newNote ? 4 : 3);
    }
};

// Supplies main with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestReadEdit)
#include "tst_readedit.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// Another program changes the notes file while the bar runs (a hand edit, a restored copy, a
// sync tool): the bar is built again from what the file holds, and whatever was open on a note
// (the editor, the password prompt) stays with that note, or lets go of it when the other side
// changed or deleted it, so that nothing typed is written over another note.
#include "editing/commandrig.h"
#include "editing/editorrig.h"
#include "reminders/remindertimer.h"
#include "shared/appstate.h"
#include "store/inifile.h"
#include "store/notekeys.h"
#include "store/secrets.h"

#include <QAction>
#include <QApplication>
#include <QSignalSpy>

#include <functional>

using namespace quillet;
using namespace quillet::test;

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file, so a caller cannot
// tell the two apart.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What another program does: reads the file, changes it, puts the new one in place by a rename.
void Rewrite(SettingsStore& store, const std::function<void(IniData&)>& change) {
    // The commit puts values still held in memory into the file first; otherwise the new file
    // would be made from an older state. A failed QVERIFY leaves only this helper, so the test
    // that called it goes on.
    QVERIFY(store.Commit());
    auto data = IniFile::Parse(ReadAll(store.FilePath()));
    QVERIFY(data);
    change(*data);
    const QString tmp = store.FilePath() + QLatin1String(".other");
    {
        // The inner scope closes the file, which writes out what is buffered, before it is
        // renamed.
        QFile f(tmp);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(IniFile::Serialize(*data));
    }
    // QFile::rename does not replace an existing file, so the old one has to go first.
    QVERIFY(QFile::remove(store.FilePath()));
    QVERIFY(QFile::rename(tmp, store.FilePath()));
}

// The notes as a list, in key order, as the other program would number them.
QStringList NotesOf(const IniData& data) {
    QStringList notes;
    const IniSection s = data.value(kNotes);
    // The loop counts keys and then asks for 1 to that count, so it suits only gap-free numbers:
    // with "001" and "003" it would give the first note and an empty string.
    for (int n = 1; n <= int(s.size()); ++n) {
        notes.append(s.value(NoteKey(n)));
    }
    return notes;
}

// The section is dropped first so that a shorter list leaves no old keys at the end. Index 0
// becomes "001"; an empty list leaves no section at all.
void SetNotes(IniData& data, const QStringList& notes) {
    data.remove(kNotes);
    for (qsizetype i = 0; i < notes.size(); ++i) {
        data[kNotes][NoteKey(int(i) + 1)] = notes[i];
    }
}

// Reads through the store, so values not yet committed count too, while NotesOf shows what a
// parsed file holds. When the store gives no count the list is empty.
QStringList Stored(SettingsStore& s) {
    QStringList notes;
    const int count = s.CountKeys(kNotes).value_or(0);
    for (int n = 1; n <= count; ++n) {
        notes.append(s.ReadValue(kNotes, NoteKey(n)));
    }
    return notes;
}

// Panel 0 belongs to no note, so note n is on panel n and a bar with two notes has a PanelCount of
// 3.
QStringList Tooltips(Main& bar) {
    QStringList tips;
    for (int n = 1; n < bar.PanelCount(); ++n) {
        tips.append(bar.Panel(n)->toolTip());
    }
    return tips;
}

// An empty password means no lock, and the empty date and time mean no reminder.
NoteSeed Plain(const QString& text) {
    return {text, {}, {}, {}};
}

NoteSeed Locked(const QString& text, const QString& password) {
    return {text, password, {}, {}};
}

// The tests use these on the notes n1, n2, n3 with a window open for n2, so "before" is a change
// at n1 that shifts n2 to number 3 or 1.
enum class Change { PutBefore, DeleteBefore, ChangeIt, DeleteIt, SameAgain };

// Only the notes are renumbered; locks and reminder records stay under their old numbers. It
// therefore suits plain notes, and the password prompt's test moves the lock itself. ChangeIt and
// DeleteIt need at least two notes.
void Apply(Change change, IniData& data) {
    QStringList notes = NotesOf(data);
    switch (change) {
    case Change::PutBefore:
        notes.prepend(QStringLiteral("theirs"));
        break;
    case Change::DeleteBefore:
        notes.removeFirst();
        break;
    case Change::ChangeIt:
        notes[1] = QStringLiteral("n2 theirs");
        break;
    case Change::DeleteIt:
        notes.removeAt(1);
        break;
    case Change::SameAgain:
        break;
    }
    SetNotes(data, notes);
}

} // namespace

// QTest hands the column's values over as QVariant, which needs the type declared as a meta type.
// The macro has to stand outside every namespace.
Q_DECLARE_METATYPE(Change)

class TestOutsideChanges final : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after each test function and each data row, so windows waiting for
    // deletion do not live on into the next one.
    void cleanup() { FlushDeletes(); }

    void aNoteAddedByHandShowsOnTheBar() {
        CommandRig rig;
        rig.Start({Plain(QStringLiteral("n1")), Plain(QStringLiteral("n2"))});
        Rewrite(rig.store(), [](IniData& d) { d[kNotes][NoteKey(3)] = QStringLiteral("by hand"); });
        // Called directly, the check happens at a known point and the test need not wait for the
        // watch.
        QVERIFY(rig.store().CheckDisk());
        // A tooltip keeps six characters and adds dots when the text is longer: "by hand" has
        // seven, so it shows as "by han...".
        QCOMPARE(Tooltips(rig.bar()), (QStringList{"n1", "n2", "by han..."}));
        QCOMPARE(rig.bar().StripHeight(), 300 + 3 * 305);
        QVERIFY(rig.bar().mnuDelAll->isEnabled());
        // The file already holds what the bar shows.
        QVERIFY(!rig.store().HasPendingChanges());
    }

    // A reminder that came with an outside change is watched for, though the timer had switched
    // itself off with no record left.
    void aReminderAddedByHandIsWatchedFor() {
        CommandRig rig;
        rig.Start({Plain(QStringLiteral("n1"))});
        // Puts the bar in the state of having no reminders left, so that an active timer further
        // down can only come from the reload.
        rig.bar().tmr.stop();
        Rewrite(rig.store(), [](IniData& d) {
            d[kNotes][NoteKey(2)] = QStringLiteral("later");
            // The key is the record's own number and the "002" at the end is the note it belongs
            // to. The two count separately, so record 1 colours panel 2. The far date keeps it
            // from falling due.
            d[kTimes][NoteKey(1)] = QStringLiteral("12/24/2099 18:30:00, 002");
        });
        QVERIFY(rig.store().CheckDisk());
        QVERIFY(rig.bar().tmr.isActive());
        QCOMPARE(rig.bar().Panel(2)->BackColor(), kReminderBack);
    }

    // The last column is compared twice, with the store after the save and with the file after a
    // commit.
    void theEditorFollowsItsNote_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<int>("note"); // the editor's note afterwards; 0: let go
        QTest::addColumn<QStringList>("saved");
        // The list becomes theirs, n1, n2, n3, so the open note goes from number 2 to 3 and is
        // saved there.
        QTest::newRow("a note put before it")
            << Change::PutBefore << 3 << QStringList{"theirs", "n1", "n2 edited", "n3"};
        QTest::newRow("the note before it deleted")
            << Change::DeleteBefore << 1 << QStringList{"n2 edited", "n3"};
        // The text the editor was opened on is no longer in the file, so the editor lets go. Both
        // versions survive: theirs stays number 2 and the typed one is added as number 4.
        QTest::newRow("its note changed: saved as a new one")
            << Change::ChangeIt << 0 << QStringList{"n1", "n2 theirs", "n3", "n2 edited"};
        QTest::newRow("its note deleted: saved as a new one")
            << Change::DeleteIt << 0 << QStringList{"n1", "n3", "n2 edited"};
        QTest::newRow("the same content again")
            << Change::SameAgain << 2 << QStringList{"n1", "n2 edited", "n3"};
    }
    void theEditorFollowsItsNote() {
        QFETCH(Change, change);
        QFETCH(int, note);
        QFETCH(QStringList, saved);
        CommandRig rig;
        rig.Start({Plain(QStringLiteral("n1")), Plain(QStringLiteral("n2")),
                   Plain(QStringLiteral("n3"))});
        rig.Choose(rig.bar().mnuEdit, 2);
        TextForm* form = Activated(rig.Editor());
        QVERIFY(form);
        // Typed before the file changes, so the saved text also shows that a reload leaves the
        // contents of an open editor alone.
        QTest::keyClicks(form->txt, QStringLiteral(" edited"));
        Rewrite(rig.store(), [change](IniData& d) { Apply(change, d); });
        // The result is left unchecked because one row puts the same content back, and the test
        // claims nothing about the answer in that case.
        rig.store().CheckDisk();
        QCOMPARE(form->Note(), note);
        QCOMPARE(form->NoteGone(), note == 0);
        Press(form->cmdOk);
        QVERIFY(!rig.Editor());
        QCOMPARE(Stored(rig.store()), saved);
        // Only the number of panels is compared, since "n2 edited" is too long to show whole in a
        // tooltip.
        QCOMPARE(Tooltips(rig.bar()).size(), saved.size());
        QVERIFY(rig.store().Commit());
        QCOMPARE(NotesOf(*IniFile::Parse(ReadAll(rig.store().FilePath()))), saved);
    }

    void aNewNoteBeingWrittenStaysLast() {
        CommandRig rig;
        rig.Start({Plain(QStringLiteral("n1"))});
        TextForm* form = Activated(rig.New());
        QVERIFY(form);
        QTest::keyClicks(form->txt, QStringLiteral("mine"));
        Rewrite(rig.store(), [](IniData& d) {
            d[kNotes][NoteKey(2)] = QStringLiteral("x");
            d[kNotes][NoteKey(3)] = QStringLiteral("y");
        });
        QVERIFY(rig.store().CheckDisk());
        // Three stored notes, the empty panel and panel 0 make five. Had the empty panel kept
        // number 2, the save would have written over "x".
        QCOMPARE(rig.bar().PanelCount(), 5);
        QCOMPARE(form->Note(), 4);
        QCOMPARE(form->PendingPanel(), rig.bar().Panel(4));
        // New stays off as long as a new note is being written, even though the bar was rebuilt in
        // between.
        QVERIFY(!rig.bar().mnuNew->isEnabled());
        Press(form->cmdOk);
        QCOMPARE(Stored(rig.store()), (QStringList{"n1", "x", "y", "mine"}));
        QCOMPARE(Tooltips(rig.bar()), (QStringList{"n1", "x", "y", "mine"}));
    }

    void aNewNoteCancelledAfterwardsLeavesNoPanel() {
        CommandRig rig;
        rig.Start({Plain(QStringLiteral("n1"))});
        TextForm* form = Activated(rig.New());
        // The reload moves the empty panel from number 2 to 3, and Cancel has to take it away
        // there, not at the number where New made it.
        Rewrite(rig.store(), [](IniData& d) { d[kNotes][NoteKey(2)] = QStringLiteral("x"); });
        QVERIFY(rig.store().CheckDisk());
        Press(form->cmdCan);
        QCOMPARE(Tooltips(rig.bar()), (QStringList{"n1", "x"}));
        QVERIFY(rig.bar().mnuNew->isEnabled());
    }

    void thePasswordPromptFollowsItsNote_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("opened");
        QTest::newRow("a note put before it") << Change::PutBefore << true;
        QTest::newRow("the note before it deleted") << Change::DeleteBefore << true;
        QTest::newRow("its note deleted: the prompt goes") << Change::DeleteIt << false;
    }
    void thePasswordPromptFollowsItsNote() {
        QFETCH(Change, change);
        QFETCH(bool, opened);
        CommandRig rig;
        rig.Start({Plain(QStringLiteral("n1")),
                   Locked(QStringLiteral("secret"), QStringLiteral("pw")),
                   Plain(QStringLiteral("n3"))});
        // The step is queued before the click because the prompt is answered while the click's
        // command is still waiting.
        PromptScript script(rig.gate());
        script.Then([&rig, change, opened](PasswordPrompt& p) {
            // The file changes while the prompt waits for the password.
            Rewrite(rig.store(), [change](IniData& d) {
                QStringList notes = NotesOf(d);
                // Locks are stored under the note's number, so the lock is lifted out before the
                // notes shift and put back under the new number: 3 when a note comes before it, 1
                // when the first one goes. A deleted note takes its lock along.
                const QString lock = d[kOptions].take(NoteKey(2));
                switch (change) {
                case Change::PutBefore:
                    notes.prepend(QStringLiteral("theirs"));
                    d[kOptions][NoteKey(3)] = lock;
                    break;
                case Change::DeleteBefore:
                    notes.removeFirst();
                    d[kOptions][NoteKey(1)] = lock;
                    break;
                default:
                    notes.removeAt(1);
                    break;
                }
                SetNotes(d, notes);
            });
            rig.store().CheckDisk();
            // With its note deleted the prompt has to end by itself, so nothing is entered.
            if (opened) {
                Enter(QStringLiteral("pw"))(p);
            }
        });
        rig.Click(2);
        QCoreApplication::processEvents();
        QCOMPARE(script.shown, 1);
        QCOMPARE(bool(rig.Editor()), opened);
        if (opened) {
            QCOMPARE(rig.Editor()->txt->toPlainText(), QStringLiteral("secret"));
            // The current note has followed the move as well; 0 in the other branch means that no
            // note is current.
            QCOMPARE(int(CurrentNote), change == Change::PutBefore ? 3 : 1);
        } else {
            QCOMPARE(int(CurrentNote), 0);
        }
        QVERIFY(!rig.gate().Prompt());
    }

    // A hand edit that deletes a note's line leaves a gap: the notes after it move up, each with
    // its lock and its reminder, and the reminder still fires for its own note.
    void locksAndRemindersTravelWithTheirNote() {
        CommandRig rig;
        // Set before the start, so the reminder at 09:00:30 is still 30 seconds ahead.
        rig.rig.clock.Set(QDateTime(QDate(2026, 12, 22), QTime(9, 0, 0)));
        rig.Start({Plain(QStringLiteral("n1")),
                   Locked(QStringLiteral("secret"), QStringLiteral("pw")),
                   {QStringLiteral("remind me"),
                    {},
                    QStringLiteral("12/22/2026"),
                    QStringLiteral("09:00:30")}});
        auto* timer = new ReminderTimer(rig.bar());
        // Kept from before the change, to show later that the lock was moved as it was and not
        // made anew.
        const QString lock = rig.store().ReadValue(kOptions, NoteKey(2));
        QSignalSpy repaired(&rig.store(), &SettingsStore::repaired);
        // Only the note's line goes. The lock is still under "002" and the reminder still names
        // "003", so the reload has to move both along with their notes.
        Rewrite(rig.store(), [](IniData& d) { d[kNotes].remove(NoteKey(1)); });
        QVERIFY(rig.store().CheckDisk());
        QCOMPARE(repaired.size(), 1);
        // The signal carries the path of a file with the state before the repair: there "002="
        // stands for the locked note and for its lock. After the repair the lock is under "001",
        // and only one would be left.
        QCOMPARE(ReadAll(repaired.first().first().toString()).count("002="), 2);
        SettingsStore& s = rig.store();
        QCOMPARE(s.CountKeys(kNotes), 2);
        QCOMPARE(s.ReadValue(kOptions, NoteKey(1)), lock);
        QVERIFY(s.ReadValue(kOptions, NoteKey(2)).isEmpty());
        QCOMPARE(OpenText(QStringLiteral("pw"), s.ReadValue(kNotes, NoteKey(1))).text,
                 QStringLiteral("secret"));
        // The record keeps its own number; only the note it names changes, from 003 to 002.
        QCOMPARE(s.ReadValue(kTimes, NoteKey(1)), QStringLiteral("12/22/2026 09:00:30, 002"));
        QCOMPARE(Tooltips(rig.bar()), (QStringList{"Locked", "remind..."}));
        QCOMPARE(rig.bar().Panel(2)->BackColor(), kReminderBack);

        // 31 seconds take the clock just past the reminder's 30. The timer's handler is then
        // called directly, so no real time has to pass.
        rig.rig.clock.AdvanceMs(31000);
        timer->tmr_Timer();
        QStringList shown;
        // The reminder's window is looked for among all top-level windows, leaving out hidden ones
        // and those already closing. Exactly one may be left, with the text of the note that
        // moved.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* form = qobject_cast<TextForm*>(w);
            if (form && form->isVisible() && !form->IsClosing()) {
                shown.append(form->txt->toPlainText());
            }
        }
        QCOMPARE(shown, QStringList{"remind me"});
    }

    // Without the look before the commit, the delete's commit wrote the bar's old copy over the
    // note the other program had added.
    void aCommandOnABarNotYetBuiltAgainIsMergedAtItsCommit() {
        CommandRig rig;
        rig.Start({Plain(QStringLiteral("n1")), Plain(QStringLiteral("n2"))});
        Rewrite(rig.store(), [](IniData& d) { d[kNotes][NoteKey(3)] = QStringLiteral("x"); });
        // No CheckDisk comes before this, so the bar still shows two notes while the file holds
        // three. Deleting n1 must leave n2 and the added x.
        rig.Choose(rig.bar().mnuDelete, 1);
        QCOMPARE(Stored(rig.store()), (QStringList{"n2", "x"}));
        QCOMPARE(Tooltips(rig.bar()), (QStringList{"n2", "x"}));
        // The file is read without a commit by the test, so this also shows that the delete
        // commits by itself.
        QCOMPARE(NotesOf(*IniFile::Parse(ReadAll(rig.store().FilePath()))),
                 (QStringList{"n2", "x"}));
    }

    void theWatchBuildsTheBarAgainByItself() {
        CommandRig rig;
        rig.Start({Plain(QStringLiteral("n1"))});
        rig.store().StartWatching(20);
        // The second round shows that the watch goes on after a reload and after the file was
        // replaced by a rename. Both words fit whole into a tooltip.
        for (const QString& text : {QStringLiteral("first"), QStringLiteral("second")}) {
            Rewrite(rig.store(), [&text](IniData& d) { d[kNotes][NoteKey(1)] = text; });
            // Keeps handling events and comparing until the tooltip matches, for ten seconds at
            // most.
            QTRY_COMPARE_WITH_TIMEOUT(Tooltips(rig.bar()), QStringList{text}, 10000);
        }
    }

    // The first New on a store with "001" and "003" once wrote over "003", and the bar showed
    // an empty second panel.
    void aGapInTheNotesHidesNothingAndNewOverwritesNothing() {
        CommandRig rig;
        {
            // Written straight to disk, past the store, so the gap is already there when the bar
            // starts.
            QFile f(rig.store().FilePath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[Notes]\n001=first\n003=third\n[Options]\nVisible=True\n");
        }
        rig.Restart();
        QCOMPARE(Tooltips(rig.bar()), (QStringList{"first", "third"}));
        TextForm* form = Activated(rig.New());
        QTest::keyClicks(form->txt, QStringLiteral("new"));
        Press(form->cmdOk);
        // "third" has moved up to number 2, so the new note gets number 3, the number "third" had
        // in the file.
        QCOMPARE(Stored(rig.store()), (QStringList{"first", "third", "new"}));
    }
};

QTEST_MAIN(TestOutsideChanges)
#include "tst_outside_changes.moc"

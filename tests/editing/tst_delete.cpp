// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/commandrig.h"
#include "shared/appstate.h"
#include "store/notekeys.h"

#include <QAction>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using namespace quillet;
using namespace quillet::test;

namespace {

NoteSeed Plain(const QString& text) {
    return {text, {}, {}, {}};
}
NoteSeed Locked(const QString& text, const QString& pw) {
    return {text, pw, {}, {}};
}
NoteSeed Reminder(const QString& text, const QString& time) {
    return {text, {}, QStringLiteral("12/24/2026"), time};
}

// A locked note's password is its own text in lower case, so "Bravo" opens with "bravo" and a test
// row needs no extra column for it.
NoteSeed Seed(const QString& kind, const QString& text) {
    if (kind == QLatin1String("locked")) {
        return Locked(text, text.toLower());
    }
    if (kind == QLatin1String("reminder")) {
        return Reminder(text, QStringLiteral("18:30:00"));
    }
    return Plain(text);
}

// Lists the records in key order, including the empty one under "000". It relies on dense keys: a
// gap would push the last record beyond the count and out of the list.
QStringList Records(SettingsStore& s) {
    QStringList out;
    const int count = s.CountKeys(kTimes).value_or(0);
    for (int k = 0; k < count; ++k) {
        out << s.ReadValue(kTimes, NoteKey(k));
    }
    return out;
}

// Leaves the note number out of the result, so a reminder's list reads the same before and after
// its note is renumbered and the two can be compared directly.
QStringList RecordsNaming(SettingsStore& s, int note) {
    QStringList out;
    for (const QString& r : Records(s)) {
        if (ReminderRecord::Names(r, note)) {
            out << ReminderRecord::DateTimePartOf(r);
        }
    }
    return out;
}

// Runs Delete on panel n, typing `password` if the note asks for one.
void DeleteNote(CommandRig& rig, int n, const QString& password = {}) {
    // The script lives until the trigger returns, and the prompt is answered within that call. For
    // a note without a password the queued step is simply never used.
    PromptScript script(rig.gate());
    script.Then(Enter(password));
    CurrentNote = qint16(n);
    rig.bar().mnuDelete->trigger();
}

} // namespace

// Most tests take a BarLook after the command, restart on the same store and compare again. A
// match shows that the bar on screen and the bar rebuilt from the store agree, so neither was
// updated without the other.
class TestDelete final : public QObject {
    Q_OBJECT
private slots:
    // Delete note 2 of 5: note 5 takes number 2 with its text, lock and reminder.
    void deleteMovesTheLastNoteIntoTheFreedNumber_data() {
        QTest::addColumn<QString>("deletedKind");
        QTest::addColumn<QString>("lastKind");
        QTest::addColumn<bool>("lastAlsoHasARecord");
        QTest::newRow("plain deleted, locked last with a record") << "plain"
                                                                  << "locked" << true;
        QTest::newRow("locked deleted, plain last") << "locked"
                                                    << "plain" << false;
        QTest::newRow("reminder deleted, reminder last") << "reminder"
                                                         << "reminder" << false;
    }
    void deleteMovesTheLastNoteIntoTheFreedNumber() {
        QFETCH(QString, deletedKind);
        QFETCH(QString, lastKind);
        QFETCH(bool, lastAlsoHasARecord);
        CommandRig rig;
        rig.Start({Plain("Alpha note"), Seed(deletedKind, "Bravo"), Reminder("Charlie", "09:00:00"),
                   Plain("Delta"), Seed(lastKind, "Echo")});
        if (lastAlsoHasARecord) {
            // Seed gives a note either a lock or a reminder. This adds a reminder to the locked
            // note 5, so both must travel to number 2 together.
            rig.AppendRecord("12/31/2026", "23:59:00", 5);
        }
        SettingsStore& s = rig.store();
        // Settles the writes made by Start and AppendRecord, so the commit count taken below grows
        // only by what the delete does.
        s.Commit();
        const BarLook before = LookOf(rig.bar());
        const QString text5 = s.ReadValue(kNotes, "005");
        const QString lock5 = s.ReadValue(kOptions, "005");
        const QStringList records5 = RecordsNaming(s, 5);
        // Note 3 is the bystander: its reminder must survive both the removal of note 2's records
        // and the renaming of note 5's.
        const QStringList records3 = RecordsNaming(s, 3);
        const int commits = s.CommitCount();
        QSignalSpy deleted(&rig.bar(), &Main::noteDeleted);
        QSignalSpy moved(&rig.bar(), &Main::noteMoved);

        DeleteNote(rig, 2, deletedKind == QLatin1String("locked") ? "bravo" : "");

        // The count includes panel 0, so 5 means four notes are left.
        QCOMPARE(rig.bar().PanelCount(), 5);
        const BarLook after = LookOf(rig.bar());
        for (int n : {1, 3, 4}) {
            QVERIFY2(after.panels[n - 1] == before.panels[n - 1], qPrintable(QString::number(n)));
        }
        // The picture, colour and tooltip come from the old panel 5, while the geometry stays that
        // of panel 2: the content moves and the slot does not.
        QCOMPARE(after.panels[1].canvas, before.panels[4].canvas);
        QCOMPARE(after.panels[1].back, before.panels[4].back);
        QCOMPARE(after.panels[1].toolTip, before.panels[4].toolTip);
        QCOMPARE(after.panels[1].geometry, before.panels[1].geometry);
        QCOMPARE(after.stripHeight, before.stripHeight - 305);

        QCOMPARE(s.ReadValue(kNotes, "002"), text5);
        QCOMPARE(s.ReadValue(kOptions, "002"), lock5);
        QCOMPARE(RecordsNaming(s, 2), records5);
        QCOMPARE(RecordsNaming(s, 3), records3);
        QVERIFY(RecordsNaming(s, 5).isEmpty());
        // The default "missing" tells an absent key from one that is present but empty; comparing
        // with an empty string could not.
        QCOMPARE(s.ReadValue(kNotes, "005", "missing"), QStringLiteral("missing"));
        QCOMPARE(s.ReadValue(kOptions, "005", "missing"), QStringLiteral("missing"));
        QCOMPARE(s.CountKeys(kNotes), 4);
        QCOMPARE(CurrentNote, qint16(2));

        // Removing note 2 and renumbering note 5 reach the store in a single commit, so the saved
        // state never holds a half-done move.
        QCOMPARE(s.CommitCount(), commits + 1);
        QVERIFY(!s.HasPendingChanges());
        QCOMPARE(deleted.size(), 1);
        QCOMPARE(deleted[0][0].toInt(), 2);
        QCOMPARE(moved.size(), 1);
        // noteMoved carries the old number and then the new one, here 5 and 2.
        QCOMPARE(moved[0][0].toInt(), 5);
        QCOMPARE(moved[0][1].toInt(), 2);

        rig.Restart();
        QVERIFY(LookOf(rig.bar()) == after);
    }

    void deleteTheLastOrTheOnlyNote_data() {
        QTest::addColumn<int>("notes");
        QTest::newRow("last of three") << 3;
        QTest::newRow("the only note") << 1;
    }
    void deleteTheLastOrTheOnlyNote() {
        QFETCH(int, notes);
        CommandRig rig;
        QList<NoteSeed> seeds{Reminder("first", "07:00:00"), Plain("second")};
        // Keeps the first notes - 1 seeds: both for 3, none for 1. The note to be deleted is then
        // appended as the last one.
        seeds = seeds.mid(0, notes - 1);
        // Has a lock and a reminder at once, so the delete has to clear the note's entries in all
        // three sections.
        seeds.append({QStringLiteral("last"), QStringLiteral("pw"), QStringLiteral("12/25/2026"),
                      QStringLiteral("08:00:00")});
        rig.Start(seeds);
        SettingsStore& s = rig.store();
        const BarLook before = LookOf(rig.bar());
        // With a single note these are the records of the note about to be deleted, which is why
        // they are compared later only when notes > 1.
        const QStringList otherRecords = RecordsNaming(s, 1);
        QSignalSpy deleted(&rig.bar(), &Main::noteDeleted);
        QSignalSpy moved(&rig.bar(), &Main::noteMoved);

        DeleteNote(rig, notes, "pw");

        const QString key = NoteKey(notes);
        QCOMPARE(s.ReadValue(kNotes, key, "missing"), QStringLiteral("missing"));
        QCOMPARE(s.ReadValue(kOptions, key, "missing"), QStringLiteral("missing"));
        QVERIFY(RecordsNaming(s, notes).isEmpty());
        QCOMPARE(rig.bar().PanelCount(), notes);
        const BarLook after = LookOf(rig.bar());
        QCOMPARE(after.panels, before.panels.mid(0, notes - 1));
        if (notes > 1) {
            QCOMPARE(RecordsNaming(s, 1), otherRecords);
        }
        // The key is still there with its empty value, even when the last reminder has gone; an
        // absent key would give "missing".
        QCOMPARE(s.ReadValue(kTimes, "000", "missing"), QString());
        // Also holds when the only note was deleted. Delete All, in contrast, disables this item.
        QVERIFY(rig.bar().mnuDelAll->isEnabled());
        QCOMPARE(deleted.size(), 1);
        // The freed number is the highest one, so no note has to fill it.
        QCOMPARE(moved.size(), 0);

        rig.Restart();
        QVERIFY(LookOf(rig.bar()) == after);
    }

    // Every record of the deleted note goes, even one moved into a key already looked at;
    // the keys stay dense from "000" and the other note keeps its reminder.
    void deleteANoteWithRemindersWhileAnotherKeepsOne() {
        CommandRig rig;
        rig.Start({Plain("one"), Plain("two"), Plain("three"), Plain("four"), Plain("five")});
        // Start left only "000", so these four go to "001" to "004". Note 2 holds the first and
        // the last of them, with notes 4 and 5 in between.
        rig.AppendRecord("12/24/2026", "10:00:00", 2);
        rig.AppendRecord("12/24/2026", "11:00:00", 4);
        rig.AppendRecord("12/24/2026", "12:00:00", 5);
        rig.AppendRecord("12/24/2026", "13:00:00", 2);
        // The records were appended after the bar had loaded; a restart makes the panels take them
        // up.
        rig.Restart();
        SettingsStore& s = rig.store();

        DeleteNote(rig, 2);

        // Both records of note 2 are gone. The 12:00 record, once in "003", fills "001" and now
        // names note 2, because note 5 took that number. The 11:00 record stays in "002".
        QCOMPARE(Records(s),
                 QStringList({"", "12/24/2026 12:00:00, 002", "12/24/2026 11:00:00, 004"}));
        QCOMPARE(s.CountKeys(kTimes), 3);
        QCOMPARE(rig.bar().Panel(4)->BackColor(), kReminderBack);
        // Panel 2 was plain before the delete; it has the reminder colour now because it shows the
        // former note 5.
        QCOMPARE(rig.bar().Panel(2)->BackColor(), kReminderBack);
        QCOMPARE(rig.bar().Panel(2)->toolTip(), QStringLiteral("five"));
        const BarLook after = LookOf(rig.bar());
        rig.Restart();
        QVERIFY(LookOf(rig.bar()) == after);
    }

    void cancellingThePasswordChangesNothing() {
        CommandRig rig;
        rig.Start({Plain("one"), Locked("two", "pw"), Plain("three")});
        const BarLook before = LookOf(rig.bar());
        // Leaves nothing pending, so a change or a commit seen after the cancelled delete could
        // only come from the delete itself.
        rig.store().Commit();
        const int commits = rig.store().CommitCount();
        PromptScript script(rig.gate());
        script.Then(Cancel());
        CurrentNote = 2;
        rig.bar().mnuDelete->trigger();
        QCOMPARE(script.shown, 1);
        QVERIFY(LookOf(rig.bar()) == before);
        QVERIFY(!rig.store().HasPendingChanges());
        QCOMPARE(rig.store().CommitCount(), commits);
        QCOMPARE(rig.store().CountKeys(kNotes), 3);
    }

    void deleteAll_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("answered No") << false;
        QTest::newRow("answered Yes") << true;
    }
    void deleteAll() {
        QFETCH(bool, yes);
        CommandRig rig;
        QList<NoteSeed> seeds;
        for (int n = 1; n <= 40; ++n) {
            // Mixes the three kinds by remainder: 3, 6, ... 39 are locked, 1, 4, ... 40 have a
            // reminder, and 2, 5, ... 38 are plain. Delete All thus meets every kind many times.
            seeds.append(n % 3 == 0   ? Locked(QString::number(n), "pw")
                         : n % 3 == 1 ? Reminder(QString::number(n), "12:00:00")
                                      : Plain(QString::number(n)));
        }
        // Shares the options section with the note locks but is not keyed by a note number. It
        // must outlive Delete All, while a lock such as "003" must not.
        rig.store().WriteValue(kOptions, "NBC", "255");
        rig.Start(seeds);
        rig.store().Commit();
        SettingsStore& s = rig.store();
        const BarLook before = LookOf(rig.bar());
        // Forty notes are enough to bring up the arrows. Without this check, finding them hidden
        // afterwards would prove nothing.
        QVERIFY(before.arrows);
        const int commits = s.CommitCount();
        QSignalSpy all(&rig.bar(), &Main::allNotesDeleted);
        PromptScript script(rig.gate());
        // Queued before the trigger, because the question is asked and answered inside that call.
        rig.rig.dialogs.answers = {yes ? Dialogs::Answer::Yes : Dialogs::Answer::No};
        CurrentNote = 3;

        rig.bar().mnuDelAll->trigger();

        QCOMPARE(rig.rig.dialogs.messages.size(), 1);
        const auto& m = rig.rig.dialogs.messages[0];
        QCOMPARE(m.text, QStringLiteral("Are you sure you want to delete all notes?"));
        QCOMPARE(m.icon, Dialogs::Icon::Question);
        QCOMPARE(m.buttons, Dialogs::Buttons::YesNo);
        // The one Yes/No question is enough: no password is asked for, although 13 of the notes
        // are locked.
        QCOMPARE(script.shown, 0);
        QCOMPARE(CurrentNote, qint16(3));
        if (!yes) {
            QVERIFY(LookOf(rig.bar()) == before);
            QVERIFY(!s.HasPendingChanges());
            QCOMPARE(s.CountKeys(kNotes), 40);
            return;
        }
        // nullopt, not 0: the section itself is gone. Helpers that count keys use value_or(0) for
        // this case.
        QCOMPARE(s.CountKeys(kNotes), std::nullopt);
        // The reminder section is treated differently from the notes: it keeps its empty "000"
        // record.
        QCOMPARE(Records(s), QStringList({""}));
        QCOMPARE(s.ReadValue(kOptions, "003", "missing"), QStringLiteral("missing"));
        QCOMPARE(s.ReadValue(kOptions, "NBC"), QStringLiteral("255"));
        QCOMPARE(rig.bar().PanelCount(), 1);
        QVERIFY(!rig.bar().up->isVisibleTo(&rig.bar()));
        QVERIFY(!rig.bar().down->isVisibleTo(&rig.bar()));
        QVERIFY(!rig.bar().mnuDelAll->isEnabled());
        QCOMPARE(rig.bar().StripHeight(), 300);
        QCOMPARE(all.size(), 1);
        // Forty notes go in one commit, the same as a single delete.
        QCOMPARE(s.CommitCount(), commits + 1);
        QVERIFY(!s.HasPendingChanges());
        const BarLook after = LookOf(rig.bar());
        rig.Restart();
        QVERIFY(LookOf(rig.bar()) == after);
    }

    // A note being written counts as the last note: Delete moves it into the freed number, the
    // editor follows it there, and whatever the editor does next, the bar matches the store.
    void deleteWhileANewNoteIsBeingWritten_data() {
        QTest::addColumn<bool>("save");
        QTest::newRow("then saved") << true;
        QTest::newRow("then cancelled") << false;
    }
    void deleteWhileANewNoteIsBeingWritten() {
        QFETCH(bool, save);
        CommandRig rig;
        rig.Start({Plain("one"), Plain("two"), Locked("three", "pw")});
        SettingsStore& s = rig.store();
        // The sealed text serves as a fingerprint of note 3, so the test can follow it through
        // renumbering without opening it.
        const QString sealed3 = s.ReadValue(kNotes, "003");
        TextForm* editor = rig.New();
        QVERIFY(editor);
        // The new note already has number 4 while the store still holds three notes.
        QCOMPARE(editor->Note(), 4);
        QSignalSpy moved(&rig.bar(), &Main::noteMoved);

        DeleteNote(rig, 2);

        QCOMPARE(moved.size(), 1);
        // The unsaved note 4 moves, not the stored note 3, so the editor now writes to number 2.
        QCOMPARE(moved[0], QVariantList({4, 2}));
        QCOMPARE(editor->Note(), 2);
        // Three notes remain: "one", the note being written and the locked one.
        QCOMPARE(rig.bar().PanelCount(), 4);
        QCOMPARE(s.ReadValue(kNotes, "003"), sealed3);
        if (save) {
            QTest::keyClicks(editor->txt, "fresh");
            QTest::mouseClick(editor->cmdOk, Qt::LeftButton);
            QCOMPARE(s.ReadValue(kNotes, "002"), QStringLiteral("fresh"));
            QCOMPARE(rig.bar().Panel(2)->toolTip(), QStringLiteral("fresh"));
        } else {
            // The empty panel stood as an empty note 2; it goes as a delete would take it, and
            // the locked note 3 moves into its number with its lock.
            const QString verifier3 = s.ReadValue(kOptions, "003");
            QTest::mouseClick(editor->cmdCan, Qt::LeftButton);
            QCOMPARE(rig.bar().PanelCount(), 3);
            // The sealed text and its verifier are carried over byte for byte, so changing a
            // note's number needs no password and no new sealing.
            QCOMPARE(s.ReadValue(kNotes, "002"), sealed3);
            QCOMPARE(s.ReadValue(kOptions, "002"), verifier3);
            QCOMPARE(rig.bar().Panel(2)->toolTip(), QStringLiteral("Locked"));
        }
        // "New" is available again whether the editor was saved or cancelled.
        QVERIFY(rig.bar().mnuNew->isEnabled());
        // Saving adds the new note to the two that were left; cancelling leaves "one" and the
        // locked note, which is then number 2.
        QCOMPARE(s.CountKeys(kNotes), save ? 3 : 2);
        QCOMPARE(s.ReadValue(kNotes, save ? "003" : "002"), sealed3);
        const BarLook after = LookOf(rig.bar());
        rig.Restart();
        QVERIFY(LookOf(rig.bar()) == after);
    }
};

QTEST_MAIN(TestDelete)
#include "tst_delete.moc"

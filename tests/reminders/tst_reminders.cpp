// SPDX-License-Identifier: GPL-3.0-or-later
#include "reminders/remindertimer.h"
#include "store/notekeys.h"
#include "support/barrig.h"

#include <QtTest>

using namespace quillet;
using quillet::test::BarRig;

namespace {

// Ticks a reminder timer by hand against a bar with a prepared store and a clock the test sets,
// and records what fires instead of opening windows. A test fills a ReminderRig, sets the time,
// ticks, then compares the fired reminders, the records left in the store and the interval the
// timer chose. Notes and records are numbered apart: the key of a record is only its place in the
// list, and the note it belongs to is named inside its text. The clock stands still between calls,
// so the time has to be set before the tick that should see it.
const QDate kToday(2026, 12, 22);

// The defaulted comparison lets QCOMPARE check whole lists, so a wrong order or an extra firing
// fails as well as a wrong text.
struct Fired {
    int note;
    QString text;
    bool operator==(const Fired&) const = default;
};

// A loaded bar whose reminder windows are recorded instead of opened.
class ReminderRig {
public:
    // Notes and records go into the store before Load, so the bar starts up with them, and the
    // timer is made last, on the loaded bar. List index 0 becomes key 1 in both sections. The
    // callback holds this rig's address, so a rig must stay where it was built.
    explicit ReminderRig(const QStringList& notes, const QStringList& records) {
        for (int n = 1; n <= notes.size(); ++n) {
            bar.store().WriteValue(kNotes, NoteKey(n), notes[n - 1]);
        }
        for (int k = 1; k <= records.size(); ++k) {
            bar.store().WriteValue(kTimes, NoteKey(k), records[k - 1]);
        }
        bar.Load();
        timer = new ReminderTimer(bar.bar(), [this](int n, const QString& text) {
            fired.append({n, text});
        });
    }

    void At(const QTime& time, const QDate& date = kToday) { bar.clock.Set({date, time}); }
    void Tick() { timer->tmr_Timer(); }

    // The records after the placeholder, in key order.
    QStringList Records() {
        // The count includes the placeholder, so the loop stops one short of it: a count of 3
        // means the records at keys 1 and 2. A count that fails reads as 0 and gives an empty
        // list, the same as a section with no records.
        QStringList out;
        const int count = bar.store().CountKeys(kTimes).value_or(0);
        for (int k = 1; k < count; ++k) {
            out << bar.store().ReadValue(kTimes, NoteKey(k));
        }
        return out;
    }

    BarRig bar;
    ReminderTimer* timer = nullptr;
    QList<Fired> fired;
};

// The date and time go in unchecked, so a test can also build records that no editor would save,
// such as one for February 30.
QString Record(const QString& date, const QString& time, int note) {
    return ReminderRecord::Make(date, time, NoteKey(note));
}

QString Today(const QString& time, int note) {
    return Record(QStringLiteral("12/22/2026"), time, note);
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. Rigs are local to the test functions, so no row sees what an earlier one
// left in a store.
class TestReminders final : public QObject {
    Q_OBJECT
private slots:
    // The rows mark both ends of the span in which a reminder may fire: not at 11:59:59.999, but
    // from 12:00:00.000 until the last millisecond of the same day. Lateness alone does not cancel
    // it.
    void firesWhenItsMomentHasCome_data() {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<bool>("fires");
        QTest::newRow("a millisecond early") << QTime(11, 59, 59, 999) << false;
        QTest::newRow("start of its second") << QTime(12, 0, 0) << true;
        QTest::newRow("end of its second") << QTime(12, 0, 0, 999) << true;
        QTest::newRow("a second late") << QTime(12, 0, 1) << true;
        QTest::newRow("hours late, the same day") << QTime(23, 59, 59, 999) << true;
    }
    void firesWhenItsMomentHasCome() {
        QFETCH(QTime, now);
        QFETCH(bool, fires);
        ReminderRig rig({QStringLiteral("Dentist at noon")},
                        {Today(QStringLiteral("12:00:00"), 1)});
        rig.At(now);
        rig.Tick();
        const QList<Fired> expected{{1, QStringLiteral("Dentist at noon")}};
        QCOMPARE(rig.fired, fires ? expected : QList<Fired>{});
        // Firing uses up the record; a tick that comes too early has to leave it in the store.
        QCOMPARE(rig.Records().size(), fires ? 0 : 1);
    }

    void firesOnceAndOnlyOnce() {
        ReminderRig rig({QStringLiteral("Dentist")}, {Today(QStringLiteral("12:00:00"), 1)});
        rig.At(QTime(11, 59, 59, 999));
        rig.Tick();
        QVERIFY(rig.fired.isEmpty());
        // Three ticks follow the due moment: on it, 10 ms later in the same second, and in the
        // next second. All three times would count as due, so it is the removal of the record that
        // keeps the reminder from repeating.
        rig.At(QTime(12, 0, 0));
        rig.Tick();
        rig.At(QTime(12, 0, 0, 10));
        rig.Tick();
        rig.At(QTime(12, 0, 1));
        rig.Tick();
        QCOMPARE(rig.fired, (QList<Fired>{{1, QStringLiteral("Dentist")}}));
        QVERIFY(rig.Records().isEmpty());
        // Only the record goes; the text of the note has to survive the firing.
        QCOMPARE(rig.bar.store().ReadValue(kNotes, NoteKey(1)), QStringLiteral("Dentist"));
    }

    // The date as any form the date rules accept names the same day as the editor's own form.
    void readsTheDateInEveryAcceptedSpelling_data() {
        // The clock stands at 09:05 on March 5, 2026. The rows with slashes are read month first,
        // so 03/05 is today and 03/06 is tomorrow, whose record must stay.
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("fires");
        QTest::newRow("the editor's form") << "3/5/2026" << true;
        QTest::newRow("leading zeros") << "03/05/2026" << true;
        QTest::newRow("ISO") << "2026-03-05" << true;
        QTest::newRow("long form") << "Thursday, March 5, 2026" << true;
        QTest::newRow("tomorrow, leading zeros") << "03/06/2026" << false;
    }
    void readsTheDateInEveryAcceptedSpelling() {
        QFETCH(QString, date);
        QFETCH(bool, fires);
        ReminderRig rig({QStringLiteral("Call Anna")},
                        {Record(date, QStringLiteral("09:05:00"), 1)});
        rig.At(QTime(9, 5, 0), QDate(2026, 3, 5));
        rig.Tick();
        QCOMPARE(rig.fired.size(), fires ? 1 : 0);
        QCOMPARE(rig.Records().size(), fires ? 0 : 1);
    }

    // Two kinds of record go at once without a window: those whose day is over, even by as little
    // as yesterday's 23:59:59, and those from which no real date can be read. The clock stands at
    // noon on December 22, 2026.
    void removesUnseenWhatCannotComeAnyMore_data() {
        QTest::addColumn<QString>("record");
        QTest::newRow("yesterday") << Record(QStringLiteral("12/21/2026"), "23:59:59", 1);
        QTest::newRow("yesterday, ISO") << Record(QStringLiteral("2026-12-21"), "12:00:00", 1);
        QTest::newRow("last year") << Record(QStringLiteral("12/22/2025"), "12:00:00", 1);
        QTest::newRow("empty") << QString();
        QTest::newRow("short") << QStringLiteral("12:00:00, 001");
        QTest::newRow("no date before the time") << QStringLiteral(" 12:00:00, 001");
        QTest::newRow("no such day") << Record(QStringLiteral("2/30/2026"), "12:00:00", 1);
        QTest::newRow("not a date") << Record(QStringLiteral("soon"), "12:00:00", 1);
    }
    void removesUnseenWhatCannotComeAnyMore() {
        QFETCH(QString, record);
        ReminderRig rig({QStringLiteral("Dentist")}, {record});
        rig.At(QTime(12, 0, 0));
        rig.Tick();
        QVERIFY(rig.fired.isEmpty());
        QVERIFY(rig.Records().isEmpty());
        // Dropping a useless record must not touch the note it named.
        QCOMPARE(rig.bar.store().ReadValue(kNotes, NoteKey(1)), QStringLiteral("Dentist"));
    }

    // Record 1 fires and is removed, and record 3 takes its key so that the keys stay without a
    // gap. The tick has passed key 1 by then, so the moved record waits although 11:00 is long
    // due. The second tick finds it there.
    void removalMovesTheLastRecordInForTheNextTick() {
        ReminderRig rig({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")},
                        {Today(QStringLiteral("12:00:00"), 1), Today(QStringLiteral("18:00:00"), 2),
                         Today(QStringLiteral("11:00:00"), 3)});
        rig.At(QTime(12, 0, 0));
        rig.Tick();
        QCOMPARE(rig.fired, (QList<Fired>{{1, QStringLiteral("one")}}));
        QCOMPARE(rig.Records(), (QStringList{Today(QStringLiteral("11:00:00"), 3),
                                             Today(QStringLiteral("18:00:00"), 2)}));
        rig.Tick();
        QCOMPARE(rig.fired,
                 (QList<Fired>{{1, QStringLiteral("one")}, {3, QStringLiteral("three")}}));
        QCOMPARE(rig.Records(), QStringList{Today(QStringLiteral("18:00:00"), 2)});
    }

    // Both due records fire in one tick. Removing the first moves the 18:00 record into key 1, but
    // the second keeps its own key and is still reached, unlike a due record that is itself moved.
    void twoDueInOneSecondOpenTwoWindows() {
        ReminderRig rig(
            {QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("later")},
            {Today(QStringLiteral("12:00:00"), 1), Today(QStringLiteral("12:00:00"), 2),
             Today(QStringLiteral("18:00:00"), 3)});
        rig.At(QTime(12, 0, 0, 500));
        rig.Tick();
        QCOMPARE(rig.fired,
                 (QList<Fired>{{1, QStringLiteral("first")}, {2, QStringLiteral("second")}}));
        QCOMPARE(rig.Records(), QStringList{Today(QStringLiteral("18:00:00"), 3)});
    }

    void aNoteWithoutTextHoldsBackNoOther() {
        ReminderRig rig(
            {QString(), QStringLiteral("shown")},
            {Today(QStringLiteral("12:00:00"), 1), Today(QStringLiteral("12:00:00"), 2)});
        // The record of the empty note is due but has nothing to show, so it is kept while the
        // next one fires. It is held through 23:59:59 and dropped unseen at midnight, when its day
        // is over.
        rig.At(QTime(12, 0, 0));
        rig.Tick();
        QCOMPARE(rig.fired, (QList<Fired>{{2, QStringLiteral("shown")}}));
        QCOMPARE(rig.Records(), QStringList{Today(QStringLiteral("12:00:00"), 1)});
        rig.At(QTime(23, 59, 59));
        rig.Tick();
        QCOMPARE(rig.Records().size(), 1);
        rig.At(QTime(0, 0, 0), kToday.addDays(1));
        rig.Tick();
        QVERIFY(rig.Records().isEmpty());
        QCOMPARE(rig.fired.size(), 1);
    }

    void firedNoteTakesThePlainStyle() {
        ReminderRig rig(
            {QStringLiteral("Dentist"), QStringLiteral("later")},
            {Today(QStringLiteral("12:00:00"), 1), Today(QStringLiteral("13:00:00"), 2)});
        // The panels are fetched before the tick and read after it, so the test also expects the
        // change of style to happen on the existing panels.
        const NotePanel* fired = rig.bar.bar().Panel(1);
        const NotePanel* waiting = rig.bar.bar().Panel(2);
        QCOMPARE(fired->BackColor(), kReminderBack);
        rig.At(QTime(12, 0, 0));
        rig.Tick();
        QCOMPARE(fired->BackColor(), ColourFromNumber(kDefaultNoteBack));
        QCOMPARE(fired->ForeColor(), ColourFromNumber(kDefaultNoteText));
        // The tooltip shortens the seven letters of the note to six and three dots.
        QCOMPARE(fired->toolTip(), QStringLiteral("Dentis..."));
        QCOMPARE(waiting->BackColor(), kReminderBack);
    }

    // A panel whose note has another reminder waiting keeps the reminder style, as start-up
    // would paint it from the records left.
    void aFiredNoteWithAnotherReminderKeepsItsClock() {
        // Both records name note 1, one for today and one for tomorrow. The panel may turn plain
        // only when the last of them has fired, so the colour depends on the records left and not
        // just on the one that fired.
        ReminderRig rig({QStringLiteral("Dentist")},
                        {Today(QStringLiteral("12:00:00"), 1),
                         Record(QStringLiteral("12/23/2026"), QStringLiteral("12:00:00"), 1)});
        rig.At(QTime(12, 0, 0));
        rig.Tick();
        QCOMPARE(rig.fired.size(), 1);
        QCOMPARE(rig.bar.bar().Panel(1)->BackColor(), kReminderBack);
        rig.At(QTime(12, 0, 0), kToday.addDays(1));
        rig.Tick();
        QCOMPARE(rig.fired.size(), 2);
        QCOMPARE(rig.bar.bar().Panel(1)->BackColor(), ColourFromNumber(kDefaultNoteBack));
    }

    // Many records are read a slice at a time; whatever the store does meanwhile, each reminder
    // fires once, on time, with the text it has when it fires.
    void aLargeStoreIsReadWhileTheBarGoesOn() {
        // These 20000 records all lie in December 2027, on days 1 to 28 and spread over the three
        // notes, so none is due. They only make the list long enough to need several slices; the
        // one due record comes after them at key 20001.
        QStringList records;
        for (int k = 1; k <= 20000; ++k) {
            records << Record(QStringLiteral("12/%1/2027").arg(1 + k % 28), "12:00:00", 1 + k % 3);
        }
        records << Today(QStringLiteral("12:00:00"), 1);
        ReminderRig rig({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")},
                        records);
        rig.At(QTime(12, 0, 0));
        rig.Tick();
        // Between two slices: a place surely read already, and one at the end.
        rig.bar.store().WriteValue(kTimes, NoteKey(1), Today(QStringLiteral("11:59:00"), 2));
        // Key 1 held a record for 2027 and now holds a due one, which a reading that only went
        // forward would miss. Key 20002 is new and lengthens the list while it is being read.
        rig.bar.store().WriteValue(kTimes, NoteKey(20002), Today(QStringLiteral("11:00:00"), 3));
        // How many ticks a full reading takes is left open. The limit of 1000 makes a reminder
        // that is missed fail the test instead of hanging it.
        for (int i = 0; i < 1000 && rig.fired.size() < 3; ++i) {
            rig.Tick();
        }
        // The order of firing depends on where the slices fall, so the list is sorted by note
        // before it is compared.
        std::sort(rig.fired.begin(), rig.fired.end(),
                  [](const Fired& a, const Fired& b) { return a.note < b.note; });
        QCOMPARE(rig.fired, (QList<Fired>{{1, QStringLiteral("one")},
                                          {2, QStringLiteral("two")},
                                          {3, QStringLiteral("three")}}));
        // Of the 20000 records for 2027 one was overwritten at key 1, which leaves 19999 once the
        // three due ones are gone.
        QCOMPARE(rig.Records().size(), 19999);
        rig.Tick();
        QCOMPARE(rig.fired.size(), 3);
    }

    void aNoteWithoutPanelStillPopsUp() {
        ReminderRig rig({QStringLiteral("one")}, {});
        // Note 2 is written after the bar has loaded, so it has no panel. Its text has to come
        // from the store, and the missing panel must not stop the firing. The record at key 1
        // names note 2, so key and note differ here.
        rig.bar.store().WriteValue(kNotes, NoteKey(2), QStringLiteral("no panel yet"));
        rig.bar.store().WriteValue(kTimes, NoteKey(1), Today(QStringLiteral("12:00:00"), 2));
        rig.At(QTime(12, 0, 0));
        rig.Tick();
        QCOMPARE(rig.fired, (QList<Fired>{{2, QStringLiteral("no panel yet")}}));
        QVERIFY(rig.Records().isEmpty());
    }

    void switchesItselfOffWhenNoRecordIsLeft() {
        ReminderRig rig({QStringLiteral("Dentist")}, {Today(QStringLiteral("12:00:00"), 1)});
        QVERIFY(rig.bar.bar().tmr.isActive());
        rig.At(QTime(11, 0, 0));
        rig.Tick();
        QVERIFY(rig.bar.bar().tmr.isActive());
        rig.At(QTime(12, 0, 0));
        rig.Tick();
        // The tick that removes the last record leaves the timer running for one more look. Only
        // the next tick, which finds the list empty, switches it off.
        QVERIFY(rig.bar.bar().tmr.isActive());
        rig.Tick();
        QVERIFY(!rig.bar.bar().tmr.isActive());
    }

    void sleepsUntilTheNextDueSecondUnlessItRemovedARecord() {
        ReminderRig rig(
            {QStringLiteral("one"), QStringLiteral("two")},
            {Today(QStringLiteral("12:00:00"), 1), Today(QStringLiteral("12:30:00"), 2)});
        QTimer& tmr = rig.bar.bar().tmr;
        rig.At(QTime(11, 59, 59, 250));
        rig.Tick();
        // From 11:59:59.250 it is 750 ms to noon. The margin on top makes the timer wake just
        // after the second has begun; waking a little early would find nothing due.
        QCOMPARE(tmr.interval(), 750 + ReminderTimer::kPastTheSecondMs);
        rig.At(QTime(12, 0, 0, 1));
        rig.Tick();
        QCOMPARE(rig.fired.size(), 1);
        // A removal may have moved a record into a place already passed, so the timer looks again
        // soon instead of planning a long sleep.
        QCOMPARE(tmr.interval(), ReminderTimer::kLookAgainMs);
        rig.Tick();
        // The clock still stands at 12:00:00.001, so the sleep until 12:30 is 1800000 ms less 1,
        // plus the margin.
        QCOMPARE(tmr.interval(), 30 * 60 * 1000 - 1 + ReminderTimer::kPastTheSecondMs);
        QVERIFY(tmr.isActive());
    }

    // Between two moments at which something can happen to a record the timer does not wake.
    void wakesOnlyWhenSomethingCanHappen_data() {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<QStringList>("notes");
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<int>("sleepMs");
        const QStringList one{QStringLiteral("one")};
        const int hour = ReminderTimer::kLongestSleepMs;
        const int past = ReminderTimer::kPastTheSecondMs;
        QTest::newRow("due in ten seconds")
            << QTime(11, 59, 50) << one << QStringList{Today("12:00:00", 1)} << 10000 + past;
        QTest::newRow("due tomorrow: an hour at most")
            << QTime(12, 0, 0) << one << QStringList{Record("12/23/2026", "12:00:00", 1)} << hour;
        QTest::newRow("the earliest of several")
            << QTime(12, 0, 0) << QStringList{"one", "two", "three"}
            << QStringList{Today("18:00:00", 1), Today("12:20:00", 2), Today("12:40:00", 3)}
            << 20 * 60 * 1000 + past;
        // A due record whose note has no text can only expire, when its day is over.
        QTest::newRow("held until midnight")
            << QTime(23, 30, 0) << QStringList{QString()} << QStringList{Today("23:00:00", 1)}
            << 30 * 60 * 1000 + past;
        // An unreadable time does not condemn a record as an unreadable date does. The date still
        // tells when it expires, here 60 seconds ahead at midnight.
        QTest::newRow("a time that cannot be read waits for its day to pass")
            << QTime(23, 59, 0) << one << QStringList{Today("12:xx:00", 1)} << 60 * 1000 + past;
        // This date is kept and looked at again after the longest sleep, while a word such as
        // "soon" is removed at the first tick.
        QTest::newRow("a date only its own locale could tell")
            << QTime(12, 0, 0) << one << QStringList{Record("2. Januar 2027", "12:00:00", 1)}
            << hour;
    }
    void wakesOnlyWhenSomethingCanHappen() {
        QFETCH(QTime, now);
        QFETCH(QStringList, notes);
        QFETCH(QStringList, records);
        QFETCH(int, sleepMs);
        ReminderRig rig(notes, records);
        rig.At(now);
        rig.Tick();
        QVERIFY(rig.fired.isEmpty());
        QCOMPARE(rig.Records(), records);
        // A stopped QTimer still reports its last interval, so the interval proves nothing unless
        // the timer is also running.
        QVERIFY(rig.bar.bar().tmr.isActive());
        QCOMPARE(rig.bar.bar().tmr.interval(), sleepMs);
    }

    void aDueRecordFiresOnceItsNoteHasAText() {
        ReminderRig rig({QString()}, {Today(QStringLiteral("12:00:00"), 1)});
        rig.At(QTime(12, 0, 0));
        rig.Tick();
        QVERIFY(rig.fired.isEmpty());
        // A due record that waits for its text must not make the timer tick every second.
        QVERIFY(rig.bar.bar().tmr.interval() > 1000);
        // Writing the text wakes the timer at once, because a due record is held for it. With no
        // record held, a write to the notes lets it sleep on, as aChangeOfTheRecordsWakesTheTimer
        // checks.
        rig.bar.store().WriteValue(kNotes, NoteKey(1), QStringLiteral("written at last"));
        QCOMPARE(rig.bar.bar().tmr.interval(), 0);
        rig.At(QTime(12, 5, 0));
        rig.Tick();
        QCOMPARE(rig.fired, (QList<Fired>{{1, QStringLiteral("written at last")}}));
    }

    // A new record is looked at as soon as the command that wrote it is done, however long the
    // timer meant to sleep; a change elsewhere in the store lets it sleep on.
    void aChangeOfTheRecordsWakesTheTimer_data() {
        // Only the section of the records wakes the timer. The new record is due in three seconds,
        // while the sleep already planned lasts up to an hour, so without the wake it would come
        // far too late.
        QTest::addColumn<QString>("section");
        QTest::addColumn<bool>("wakes");
        QTest::newRow("a record") << QString(kTimes) << true;
        QTest::newRow("the minute count") << QString(kOptions) << false;
        QTest::newRow("a note's text") << QString(kNotes) << false;
    }
    void aChangeOfTheRecordsWakesTheTimer() {
        QFETCH(QString, section);
        QFETCH(bool, wakes);
        ReminderRig rig({QStringLiteral("one"), QStringLiteral("two")},
                        {Record(QStringLiteral("12/23/2026"), QStringLiteral("12:00:00"), 1)});
        rig.At(QTime(12, 0, 0));
        rig.Tick();
        QTimer& tmr = rig.bar.bar().tmr;
        QCOMPARE(tmr.interval(), ReminderTimer::kLongestSleepMs);
        // Key 2 is the next free place among the records, as the rig starts with one. The same key
        // in the notes section overwrites the text of the second note.
        const QString key = section == kTimes   ? NoteKey(2)
                            : section == kNotes ? NoteKey(2)
                                                : "Timer";
        rig.bar.store().WriteValue(section, key,
                                   section == kTimes ? Today(QStringLiteral("12:00:03"), 2) : "7");
        // An interval of 0 runs the tick when control returns to the event loop, not inside the
        // write, so the command that saved the record can finish first.
        QCOMPARE(tmr.interval(), wakes ? 0 : ReminderTimer::kLongestSleepMs);
        QVERIFY(tmr.isActive());
    }

    // The fake clock tells the timer of a jump, as the real one does when the wall clock is set
    // or the machine wakes from sleep: the sleep is planned again from the new time.
    void aClockThatJumpedIsLookedAtAgain_data() {
        // The record is due at 13:00 and the first sleep is planned at 9:00, so it is capped at
        // the longest. After the jump, 12:59:59.500 leaves 500 ms plus the margin, and a day back
        // is capped again. The two rows that remove the record, by firing or by expiry, look again
        // soon.
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<bool>("fires");
        QTest::addColumn<int>("sleepMs");
        const int past = ReminderTimer::kPastTheSecondMs;
        QTest::newRow("forward, just before")
            << QDateTime(kToday, QTime(12, 59, 59, 500)) << false << 500 + past;
        QTest::newRow("forward, past it")
            << QDateTime(kToday, QTime(13, 0, 30)) << true << ReminderTimer::kLookAgainMs;
        QTest::newRow("back a day") << QDateTime(kToday.addDays(-1), QTime(13, 0, 0)) << false
                                    << ReminderTimer::kLongestSleepMs;
        QTest::newRow("woke the next day")
            << QDateTime(kToday.addDays(1), QTime(8, 0, 0)) << false << ReminderTimer::kLookAgainMs;
    }
    void aClockThatJumpedIsLookedAtAgain() {
        QFETCH(QDateTime, to);
        QFETCH(bool, fires);
        QFETCH(int, sleepMs);
        ReminderRig rig({QStringLiteral("one")}, {Today(QStringLiteral("13:00:00"), 1)});
        rig.At(QTime(9, 0, 0));
        rig.Tick();
        QTimer& tmr = rig.bar.bar().tmr;
        QCOMPARE(tmr.interval(), ReminderTimer::kLongestSleepMs);
        // Jump tells the timer, while At only sets the time. The interval of 0 in the next line
        // comes from that notice, before any tick has run.
        rig.bar.clock.Jump(to);
        QCOMPARE(tmr.interval(), 0);
        rig.Tick();
        QCOMPARE(rig.fired.size(), fires ? 1 : 0);
        // A reminder of a day slept through is gone unseen, like one of a day the bar was off.
        QCOMPARE(rig.Records().size(), fires || to.date() > kToday ? 0 : 1);
        QCOMPARE(tmr.interval(), sleepMs);
    }

    void aRecordSavedWithinTheSecondIsSeenAtTheNextTick() {
        ReminderRig rig({QStringLiteral("one"), QStringLiteral("two")},
                        {Today(QStringLiteral("13:00:00"), 1)});
        rig.At(QTime(12, 0, 0));
        rig.Tick();
        // The clock has not moved since the tick before, and the new record is due in that very
        // second. It still fires, so a second that was looked at once must not count as finished.
        rig.bar.store().WriteValue(kTimes, NoteKey(2), Today(QStringLiteral("12:00:00"), 2));
        rig.Tick();
        QCOMPARE(rig.fired, (QList<Fired>{{2, QStringLiteral("two")}}));
    }

    void theYieldDoesNotReenterTheTick() {
        ReminderRig rig({QStringLiteral("Dentist")}, {Today(QStringLiteral("12:00:00"), 1)});
        rig.At(QTime(12, 0, 0));
        QStringList seenInside;
        // The call is queued, so it can run only when the outer tick lets the event loop work. It
        // captures locals by reference, which holds because it is expected to run before this test
        // returns.
        QMetaObject::invokeMethod(
            rig.timer,
            [&] {
                // This inner tick has to return without doing anything. If it went through, it
                // would fire the reminder and remove the record while the outer tick is still at
                // work on the same list.
                rig.Tick();
                seenInside = rig.Records();
            },
            Qt::QueuedConnection);
        rig.Tick();
        // One record seen from inside proves two things: the outer tick did yield, since the list
        // would otherwise be empty, and the inner tick left the record alone.
        QCOMPARE(seenInside, QStringList{Today(QStringLiteral("12:00:00"), 1)});
        QCOMPARE(rig.fired.size(), 1);
        QVERIFY(rig.Records().isEmpty());
    }
};

// The macro creates the application object before the tests run; the timers and the queued call
// need it.
QTEST_MAIN(TestReminders)
#include "tst_reminders.moc"

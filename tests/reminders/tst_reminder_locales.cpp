// SPDX-License-Identifier: GPL-3.0-or-later
// Reminder records across starts under other locales. The record keeps its date as the locale
// of the user who typed it writes it, and "01/02/2027" is the 2nd of January in en_US but the
// 1st of February in en_GB: a start under another LANG must neither lose such a record nor
// fire it on another day.
#include "reminders/recorddates.h"
#include "reminders/remindertimer.h"
#include "store/notekeys.h"
#include "store/options.h"
#include "support/barrig.h"

#include <QtTest>

using namespace quillet;
using quillet::test::BarRig;

namespace {

struct Reminder {
    QDate date;
    QTime time;
    int note;
};

// Day and month swap into another valid day in the first two; the third reads one way only.
const QList<Reminder> kReminders{
    {QDate(2027, 1, 2), QTime(9, 0), 1},
    {QDate(2027, 2, 1), QTime(10, 0), 2},
    {QDate(2027, 12, 25), QTime(8, 0), 3},
};
const QDateTime kStart(QDate(2026, 12, 22), QTime(12, 0));

QLocale LocaleOf(const QString& name) {
    return name == u"C" ? QLocale::c() : QLocale(name);
}

// A bar started as the program starts, under a given locale, on one store file throughout.
class LocaleRig {
public:
    LocaleRig() {
        for (const Reminder& r : kReminders) {
            bar.store().WriteValue(kNotes, NoteKey(r.note), QStringLiteral("note %1").arg(r.note));
        }
        bar.store().WriteValue(kTimes, NoteKey(0), QString());
    }

    // The records as the editor of an earlier version wrote them: no word of the locale.
    void WriteAsEarlierVersionIn(const QString& locale) {
        const DateTimeTexts then{LocaleOf(locale)};
        for (int k = 1; k <= kReminders.size(); ++k) {
            const Reminder& r = kReminders[k - 1];
            bar.store().WriteValue(kTimes, NoteKey(k),
                                   ReminderRecord::Make(then.ShortDate(r.date),
                                                        DateTimeTexts::Hhmmss(r.time),
                                                        NoteKey(r.note)));
        }
    }

    void StartIn(const QString& locale) {
        bar.dates = DateTimeTexts(LocaleOf(locale));
        bar.Restart();
        bar.clock.Set(kStart);
        bar.Load();
        timer = new ReminderTimer(bar.bar(), [this](int n, const QString&) { fired.append(n); });
        timer->tmr_Timer();
    }

    void TickAt(const QDateTime& at) {
        bar.clock.Set(at);
        timer->tmr_Timer();
        // A removal looks again soon, at the record moved into the freed key.
        timer->tmr_Timer();
    }

    // The days the records name, as the timer of this start reads them.
    QList<QDate> StoredDays() {
        QList<QDate> days;
        const int count = bar.store().CountKeys(kTimes).value_or(0);
        for (int k = 1; k < count; ++k) {
            const QString record = bar.store().ReadValue(kTimes, NoteKey(k));
            days << bar.dates.ParseDate(ReminderRecord::DatePartOf(record)).value_or(QDate());
        }
        std::sort(days.begin(), days.end());
        return days;
    }

    int Records() { return bar.store().CountKeys(kTimes).value_or(1) - 1; }

    // Every moment at which one of the reminders is due, or would be if its day and month were
    // read the other way round: each fires its own note and no other.
    void WalkThroughTheYear(const QList<int>& expected) {
        fired.clear();
        QList<QDateTime> moments;
        for (const Reminder& r : kReminders) {
            moments << QDateTime(r.date, r.time) << QDateTime(r.date, r.time).addMSecs(-1);
            if (r.date.day() <= 12) {
                moments << QDateTime(QDate(r.date.year(), r.date.day(), r.date.month()), r.time);
            }
        }
        std::sort(moments.begin(), moments.end());
        QList<int> firedAt;
        for (const QDateTime& at : moments) {
            const qsizetype before = fired.size();
            TickAt(at);
            for (qsizetype i = before; i < fired.size(); ++i) {
                const Reminder& r = kReminders[fired[i] - 1];
                QCOMPARE(at, QDateTime(r.date, r.time));
            }
        }
        QCOMPARE(fired, expected);
    }

    BarRig bar;
    ReminderTimer* timer = nullptr;
    QList<int> fired;
};

QList<QDate> AllDays() {
    QList<QDate> days;
    for (const Reminder& r : kReminders) {
        days << r.date;
    }
    return days;
}

} // namespace

class TestReminderLocales final : public QObject {
    Q_OBJECT
private slots:
    // Written in the first locale, started once in each of the others in turn: every start
    // keeps all three and reads each as its own day, and the last one fires each in its second.
    void switchingLocalesLosesAndMisfiresNothing_data() {
        QTest::addColumn<QStringList>("locales");
        QTest::newRow("en_US, en_GB") << QStringList{"en_US", "en_GB"};
        QTest::newRow("en_GB, en_US") << QStringList{"en_GB", "en_US"};
        QTest::newRow("en_US, en_GB, en_US") << QStringList{"en_US", "en_GB", "en_US"};
        QTest::newRow("de_DE, C, ja_JP, en_GB, en_US")
            << QStringList{"de_DE", "C", "ja_JP", "en_GB", "en_US"};
        QTest::newRow("ja_JP, en_GB, C, de_DE") << QStringList{"ja_JP", "en_GB", "C", "de_DE"};
        QTest::newRow("C, en_US, de_DE, en_GB, ja_JP")
            << QStringList{"C", "en_US", "de_DE", "en_GB", "ja_JP"};
        QTest::newRow("en_GB, de_DE, en_US, ja_JP, C, en_GB")
            << QStringList{"en_GB", "de_DE", "en_US", "ja_JP", "C", "en_GB"};
    }
    void switchingLocalesLosesAndMisfiresNothing() {
        QFETCH(QStringList, locales);
        LocaleRig rig;
        rig.WriteAsEarlierVersionIn(locales.first());
        for (const QString& locale : locales) {
            rig.StartIn(locale);
            QVERIFY(rig.fired.isEmpty());
            QCOMPARE(rig.StoredDays(), AllDays());
            QCOMPARE(rig.bar.store().ReadValue(kOptions, OptionKey(Option::DateLocale)), locale);
        }
        rig.WalkThroughTheYear({1, 2, 3});
        QCOMPARE(rig.Records(), 0);
    }

    // A store of an earlier version, which named no locale, first started under another LANG
    // than its records were written in. A date in digits that only one day fits in any locale
    // is read as that day; one that fits two is kept and never fired until a start under a
    // locale that reads it, where it fires on the day that locale reads.
    void recordsOfAnEarlierVersionUnderAnotherLocale_data() {
        QTest::addColumn<QString>("writtenIn");
        QTest::addColumn<QString>("startedIn");
        QTest::addColumn<QList<int>>("firedThere");
        QTest::newRow("de_DE under C") << "de_DE"
                                       << "C" << QList<int>{1, 2, 3};
        QTest::newRow("de_DE under en_US") << "de_DE"
                                           << "en_US" << QList<int>{1, 2, 3};
        QTest::newRow("ja_JP under en_GB") << "ja_JP"
                                           << "en_GB" << QList<int>{1, 2, 3};
        QTest::newRow("en_US under ja_JP") << "en_US"
                                           << "ja_JP" << QList<int>{3};
        QTest::newRow("en_GB under de_DE") << "en_GB"
                                           << "de_DE" << QList<int>{3};
        QTest::newRow("C under de_DE") << "C"
                                       << "de_DE" << QList<int>{1, 2, 3};
    }
    void recordsOfAnEarlierVersionUnderAnotherLocale() {
        QFETCH(QString, writtenIn);
        QFETCH(QString, startedIn);
        QFETCH(QList<int>, firedThere);
        LocaleRig rig;
        rig.WriteAsEarlierVersionIn(writtenIn);
        rig.StartIn(startedIn);
        QCOMPARE(rig.Records(), 3);
        rig.WalkThroughTheYear(firedThere);
        QCOMPARE(rig.Records(), 3 - int(firedThere.size()));
        // Back where they were written, what was kept fires on its own day.
        rig.StartIn(writtenIn);
        QList<int> rest;
        for (const Reminder& r : kReminders) {
            if (!firedThere.contains(r.note)) {
                rest << r.note;
            }
        }
        rig.WalkThroughTheYear(rest);
        QCOMPARE(rig.Records(), 0);
    }

    // What the user typed in a form the locale accepts besides its short one stays as typed
    // where it reads the same, and is given the new locale's form where it would not.
    void typedFormsSurviveASwitch_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("inEnGb");
        QTest::newRow("ISO") << "2027-01-02"
                             << "2027-01-02";
        QTest::newRow("long form") << "Saturday, January 2, 2027"
                                   << "02/01/2027";
        QTest::newRow("leading zeros") << "01/02/2027"
                                       << "02/01/2027";
        QTest::newRow("C form") << "2 Jan 2027"
                                << "2 Jan 2027";
    }
    void typedFormsSurviveASwitch() {
        QFETCH(QString, typed);
        QFETCH(QString, inEnGb);
        LocaleRig rig;
        rig.StartIn(QStringLiteral("en_US"));
        rig.bar.store().WriteValue(
            kTimes, NoteKey(1),
            ReminderRecord::Make(typed, QStringLiteral("09:00:00"), NoteKey(1)));
        rig.StartIn(QStringLiteral("en_GB"));
        QCOMPARE(ReminderRecord::DatePartOf(rig.bar.store().ReadValue(kTimes, NoteKey(1))), inEnGb);
        rig.WalkThroughTheYear({1});
    }

    // A store of an earlier version started in the same locale keeps working as it did, and
    // from then on says which locale its records are in; one without records is left alone.
    void theLocaleIsNamedWithTheRecords() {
        LocaleRig rig;
        rig.StartIn(QStringLiteral("de_DE"));
        QCOMPARE(rig.bar.store().ReadValue(kOptions, OptionKey(Option::DateLocale),
                                           QStringLiteral("none")),
                 QStringLiteral("none"));
        rig.WriteAsEarlierVersionIn(QStringLiteral("de_DE"));
        // Named in the same command that wrote the first record.
        QCOMPARE(rig.bar.store().ReadValue(kOptions, OptionKey(Option::DateLocale)),
                 QStringLiteral("de_DE"));
        rig.StartIn(QStringLiteral("de_DE"));
        rig.WalkThroughTheYear({1, 2, 3});
    }

    void aLocaleNameNoLocaleAnswersToCountsAsNone() {
        LocaleRig rig;
        rig.WriteAsEarlierVersionIn(QStringLiteral("en_GB"));
        rig.bar.store().WriteValue(kOptions, OptionKey(Option::DateLocale),
                                   QStringLiteral("xx_QQ"));
        rig.StartIn(QStringLiteral("en_GB"));
        QCOMPARE(rig.bar.store().ReadValue(kOptions, OptionKey(Option::DateLocale)),
                 QStringLiteral("en_GB"));
        QCOMPARE(rig.StoredDays(), AllDays());
    }
};

QTEST_MAIN(TestReminderLocales)
#include "tst_reminder_locales.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktoprig.h"

#include "platform/twips.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QtTest>

using namespace quillet;
using quillet::test::DesktopRig;

namespace {
// Milliseconds in 64 bits: 50 * kDay is 4,320,000,000, more than 32 bits can hold.
constexpr quint64 kMinute = 60000;
constexpr quint64 kHour = 60 * kMinute;
constexpr quint64 kDay = 24 * kHour;
} // namespace

// Checks the figures from their source to the labels. Tests set the options "Datum", "SCount" and
// "Timer" or the fake up-time first, because triggering mnuUS is what turns them into texts; a
// later change shows only after another trigger. The counting of minutes hangs on the bar's
// stat_tmr instead and needs no dialog.
class TestStatistics final : public QObject {
    Q_OBJECT
private slots:
    void theExampleGivesItsTexts() {
        DesktopRig r;
        r.rig.clock.Set(QDateTime(QDate(2026, 12, 22), QTime(9, 0, 0)));
        // The date is month/day/year. From 12 December to the clock's 22 December makes the 10
        // days expected below.
        r.SetOption("Datum", QStringLiteral("12/12/2026"));
        r.SetOption("SCount", QStringLiteral("24"));
        r.SetOption("Timer", QStringLiteral("125"));
        r.Load(); // counts this start: 25
        r.uptime.ms = 3 * kHour + 5 * kMinute;
        r.bar().mnuUS->trigger();

        About* about = r.desktop->about().Loaded();
        QVERIFY(about);
        QVERIFY(about->isVisible());
        QVERIFY(about->frm->isVisible());
        QCOMPARE(about->frm->title(), QStringLiteral("Usage Statistics"));
        QCOMPARE(about->days->text(),
                 QStringLiteral("You have been using Quillet v1.0 now for 10 days."));
        QCOMPARE(about->times->text(), QStringLiteral("Quillet v1.0 has been executed 25 times."));
        // 125 minutes are 2 * 60 + 5, and the minutes always take two digits.
        QCOMPARE(about->h_mm->text(), QStringLiteral("Usage total time: 2:05 [h:mm]."));
        QCOMPARE(about->hm->text(), QStringLiteral("Linux was started since \n3 hours 5 minutes."));

        // Again while the dialog is open: each value once, from fresh figures.
        r.SetOption("Timer", QStringLiteral("126"));
        r.bar().mnuUS->trigger();
        // The same dialog is filled again, so the new texts must replace the old ones and not be
        // added to them.
        QCOMPARE(r.desktop->about().Loaded(), about);
        QCOMPARE(about->h_mm->text(), QStringLiteral("Usage total time: 2:06 [h:mm]."));
        QCOMPARE(about->days->text(),
                 QStringLiteral("You have been using Quillet v1.0 now for 10 days."));
    }

    void everyMinuteOfRunningIsCounted_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("after");
        // A null QString means that the option is not written at all.
        QTest::newRow("first minute ever") << QString() << "1";
        QTest::newRow("counting on") << "41"
                                     << "42";
        // Text that is no number counts as 0, so the first tick makes it 1.
        QTest::newRow("not a number") << "lots"
                                      << "1";
    }
    void everyMinuteOfRunningIsCounted() {
        QFETCH(QString, stored);
        QFETCH(QString, after);
        DesktopRig r;
        if (!stored.isNull()) {
            r.SetOption("Timer", stored);
        }
        // The timer already runs once the rig is built, without Load.
        QCOMPARE(r.bar().stat_tmr.interval(), 60000);
        QVERIFY(r.bar().stat_tmr.isActive());
        // The handler is called directly, which saves waiting a minute for the tick.
        r.desktop->statistics().stat_tmr_Timer();
        QCOMPARE(r.Option("Timer"), after);
    }

    void theMinuteTimerCounts() {
        DesktopRig r;
        // Ticking at once instead of after a minute: the count follows the bar's own timer.
        r.bar().stat_tmr.setSingleShot(true);
        // Single shot matters: at an interval of 0 a repeating timer could tick several times
        // before the comparison and go past 1.
        r.bar().stat_tmr.start(0);
        QTRY_COMPARE(r.Option("Timer"), QStringLiteral("1"));
    }

    void totalTimeInHoursAndMinutes_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("59") << "59"
                            << "Usage total time: 0:59 [h:mm].";
        QTest::newRow("60") << "60"
                            << "Usage total time: 1:00 [h:mm].";
        // Hours do not wrap at a day: 1505 = 25 * 60 + 5.
        QTest::newRow("1505") << "1505"
                              << "Usage total time: 25:05 [h:mm].";
        // Nothing counted yet leaves only the heading, not "0:00"; a missing option does the same.
        QTest::newRow("0") << "0"
                           << "Usage total time: ";
        QTest::newRow("missing") << QString() << "Usage total time: ";
        // 60.5 goes to the even 60; rounding halves up would show 1:01.
        QTest::newRow("a half to even") << "60.5"
                                        << "Usage total time: 1:00 [h:mm].";
    }
    void totalTimeInHoursAndMinutes() {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        DesktopRig r;
        if (!stored.isNull()) {
            r.SetOption("Timer", stored);
        }
        r.bar().mnuUS->trigger();
        QCOMPARE(r.desktop->about().Loaded()->h_mm->text(), shown);
    }

    void upTimeInWholeMinutes_data() {
        QTest::addColumn<quint64>("ms");
        QTest::addColumn<QString>("shown");
        // 59 minutes 40 seconds round to 60 before the hours are split off, so the text never says
        // 60 minutes.
        QTest::newRow("59 min 40 s") << 59 * kMinute + 40000 << "1 hours 0 minutes.";
        QTest::newRow("half a minute to even 0") << quint64(30000) << "0 hours 0 minutes.";
        QTest::newRow("1.5 minutes to even 2") << 90000ull << "0 hours 2 minutes.";
        // 2,163,600,000 ms is past the largest signed 32-bit number, 2,147,483,647. The hours run
        // on: 25 * 24 + 1 = 601.
        QTest::newRow("beyond 24.8 days") << 25 * kDay + kHour << "601 hours 0 minutes.";
        // 4,320,420,000 ms is past the unsigned 32-bit limit as well; a counter that wrapped there
        // would show only a few hours.
        QTest::newRow("beyond 49.7 days") << 50 * kDay + 7 * kMinute << "1200 hours 7 minutes.";
    }
    void upTimeInWholeMinutes() {
        QFETCH(quint64, ms);
        QFETCH(QString, shown);
        DesktopRig r;
        r.uptime.ms = ms;
        r.bar().mnuUS->trigger();
        QCOMPARE(r.desktop->about().Loaded()->hm->text(),
                 QStringLiteral("Linux was started since \n") + shown);
    }

    void daysAndStartsAsStored_data() {
        QTest::addColumn<QString>("datum");
        QTest::addColumn<QString>("starts");
        QTest::addColumn<QString>("days");
        QTest::addColumn<QString>("times");
        const QString d = QStringLiteral("You have been using Quillet v1.0 now for ");
        const QString t = QStringLiteral("Quillet v1.0 has been executed ");
        // The clock is not set in this test, so the expected days rest on the rig's own clock
        // standing at 22 December 2026.
        QTest::newRow("day of first use") << "12/22/2026"
                                          << "1" << d + "0 days." << t + "1 times.";
        // The clock was set back to before the first use: the count as it comes, sign and all.
        QTest::newRow("first use ahead") << "12/25/2026"
                                         << "2" << d + "-3 days." << t + "2 times.";
        // A date that cannot be read drops the number and the word "days." with it, whereas an
        // empty start count in the next row keeps " times.".
        QTest::newRow("no date") << "whenever"
                                 << "7" << d << t + "7 times.";
        QTest::newRow("empty") << ""
                               << "" << d << t + " times.";
    }
    void daysAndStartsAsStored() {
        QFETCH(QString, datum);
        QFETCH(QString, starts);
        QFETCH(QString, days);
        QFETCH(QString, times);
        DesktopRig r;
        r.SetOption("Datum", datum);
        r.SetOption("SCount", starts);
        // Load is not called, so this start is not counted and "SCount" shows as stored, unlike
        // the 24 that became 25 above.
        r.bar().mnuUS->trigger();
        QCOMPARE(r.desktop->about().Loaded()->days->text(), days);
        QCOMPARE(r.desktop->about().Loaded()->times->text(), times);
    }

    void theFrameIsLaidOutInTwips() {
        DesktopRig r;
        r.Load();
        r.bar().mnuUS->trigger();
        About* a = r.desktop->about().Loaded();
        QCOMPARE(a->frm->geometry(), TwipsToPx(QRect(120, 480, 2895, 2295)));
        QCOMPARE(a->days->geometry(), TwipsToPx(QRect(120, 240, 2655, 450)));
        QCOMPARE(a->times->geometry(), TwipsToPx(QRect(120, 720, 2175, 450)));
        // Only the position is compared; the size of this label is left open.
        QCOMPARE(a->h_mm->pos(), TwipsToPx(QRect(120, 1320, 0, 0)).topLeft());
        QCOMPARE(a->hm->geometry(), TwipsToPx(QRect(120, 1800, 2655, 450)));
        QVERIFY(a->frm->font().bold());
        // Children inherit the frame's bold font unless they set their own, so the plain weight
        // has to be given to the labels.
        QVERIFY(!a->days->font().bold());
        for (int y : {720, 1200, 1680}) {
            // The lines have no member in the dialog and are found by object name, "line720" for
            // the first. Each is 15 twips, one pixel, high.
            auto* line = a->frm->findChild<QWidget*>(QStringLiteral("line%1").arg(y));
            QVERIFY(line);
            QCOMPARE(line->geometry(), TwipsToPx(QRect(0, y, 2880, 15)));
        }
    }
};

QTEST_MAIN(TestStatistics)
#include "tst_statistics.moc"

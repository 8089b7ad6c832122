// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/notekeys.h"
#include "support/barrig.h"
#include "support/lockednote.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <unistd.h>

using namespace quillet;
using quillet::test::BarRig;

namespace {} // namespace

// Runs the bar's start-up against stores in different states and checks the three places where the
// result shows: the value Load() returns, the widgets, marks and timers of the bar, and the
// options left in the store. A test builds its own BarRig, so nothing carries over between tests
// or table rows. Options must be written before Load(), because that call is what reads them. In
// the tables a null QString means that the key is not written at all.
class TestStartup final : public QObject {
    Q_OBJECT
private slots:
    void firstStartOnAnEmptyStore() {
        BarRig rig;
        // The clock is set before Load() because start-up takes the first-use date from it; the
        // Datum check below expects exactly this day.
        rig.clock.Set(QDateTime(QDate(2026, 12, 22), QTime(9, 30, 0)));
        // No Visible option exists in an empty store, so start-up ends the same way as in the
        // "missing" row of visibilityDecidesHowStartUpEnds.
        QCOMPARE(rig.Load(), Main::StartEnd::Early);
        Main& bar = rig.bar();
        // Panel 0 exists even without notes, so the count is the number of notes plus one.
        QCOMPARE(bar.PanelCount(), 1);
        QVERIFY(!bar.mnuDelAll->isEnabled());
        QVERIFY(bar.mnu3D->isChecked());
        QVERIFY(bar.tmr.isActive());
        QVERIFY(bar.stat_tmr.isActive());
        QCOMPARE(bar.tmr.interval(), 10);
        QCOMPARE(bar.stat_tmr.interval(), 60000);
        // What start-up wrote reaches the file when control goes back to the event loop.
        QTRY_VERIFY(!rig.store().HasPendingChanges());
        // A second store opened on the same path sees what is in the file, not what the rig's
        // store still holds in memory. It must be opened after the wait above.
        SettingsStore onDisk(rig.StorePath());
        QCOMPARE(onDisk.ReadValue(kOptions, QStringLiteral("SCount")), QStringLiteral("1"));
        QCOMPARE(onDisk.ReadValue(kOptions, QStringLiteral("Datum")), QStringLiteral("12/22/2026"));
        QCOMPARE(onDisk.CountKeys(kTimes), 1);
        // The fallback "missing" tells an absent key from an empty value: entry 0 has to exist and
        // be empty, since an absent one would give "missing".
        QCOMPARE(onDisk.ReadValue(kTimes, NoteKey(0), QStringLiteral("missing")), QString());
    }

    // A stored count goes up by one per start: 41 becomes 42. An absent or unreadable count is
    // taken as 0, so both give 1.
    void startsAreCounted_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("after");
        QTest::newRow("missing") << QString() << "1";
        QTest::newRow("41") << "41"
                            << "42";
        QTest::newRow("not a number counts as none") << "many"
                                                     << "1";
    }
    void startsAreCounted() {
        QFETCH(QString, stored);
        QFETCH(QString, after);
        BarRig rig;
        // Tests for null, not for empty: only the null of the "missing" row leaves the key out of
        // the store.
        if (!stored.isNull()) {
            rig.store().WriteValue(kOptions, QStringLiteral("SCount"), stored);
        }
        rig.Load();
        QCOMPARE(rig.store().ReadValue(kOptions, QStringLiteral("SCount")), after);
    }

    void firstUseDateIsWrittenOnce() {
        BarRig rig;
        // A date already in the store has to survive start-up; it differs from anything the clock
        // would give, so overwriting it would show.
        rig.store().WriteValue(kOptions, QStringLiteral("Datum"), QStringLiteral("1/2/2025"));
        rig.Load();
        QCOMPARE(rig.store().ReadValue(kOptions, QStringLiteral("Datum")),
                 QStringLiteral("1/2/2025"));
    }

    void theBarHangsFromTheTopRight() {
        BarRig rig;
        rig.Load();
        Main& bar = rig.bar();
        // Positions are in twips. The left edge is 15360 - 870 = 14490, the strip is 11520 - 740 =
        // 10780 high, and the down arrow starts at 10780 - 255 - 60 = 10465, so a change to the
        // strip's height moves the arrow too.
        QCOMPARE(bar.WindowLeft(), 15360 - 870);
        QCOMPARE(bar.mainpic->GeometryTwips().height(), 11520 - 740);
        QCOMPARE(bar.down->property("topTwips").toInt(), 11520 - 740 - 255 - 60);
        QCOMPARE(bar.windowTitle(), QStringLiteral("Notes"));
        QVERIFY(bar.windowFlags().testFlag(Qt::Tool));
        QVERIFY(!bar.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!bar.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    }

    // The comparison is case-sensitive, unlike the one for Visible, where "tRUE" counts as well.
    void alwaysOnTopOnlyForExactlyTrue_data() {
        QTest::addColumn<QString>("aot");
        QTest::addColumn<bool>("onTop");
        QTest::newRow("True") << "True" << true;
        QTest::newRow("lower case") << "true" << false;
        QTest::newRow("False") << "False" << false;
        QTest::newRow("missing") << QString() << false;
    }
    void alwaysOnTopOnlyForExactlyTrue() {
        QFETCH(QString, aot);
        QFETCH(bool, onTop);
        BarRig rig;
        if (!aot.isNull()) {
            rig.store().WriteValue(kOptions, QStringLiteral("AOT"), aot);
        }
        rig.Load();
        QCOMPARE(rig.bar().mnuAOT->isChecked(), onTop);
        // The menu mark and the window's stacking are set separately, so both are checked: a tick
        // without the window on top would mislead the user.
        QCOMPARE(rig.stacking.IsTopmost(&rig.bar()), onTop);
        if (onTop) {
            QCOMPARE(rig.store().ReadValue(kOptions, QStringLiteral("AOT")),
                     QStringLiteral("True"));
        }
    }

    // A bad colour is skipped: start-up goes on and places the bar all the same.
    void barColourIsAppliedOrSkipped_data() {
        // 0x00ff00 has only its middle byte set, so this row does not depend on whether red or
        // blue is the low byte.
        QTest::addColumn<QString>("bc");
        QTest::addColumn<bool>("applied");
        QTest::newRow("green") << QString::number(0x00ff00) << true;
        QTest::newRow("words") << "green" << false;
        QTest::newRow("negative") << "-5" << false;
    }
    void barColourIsAppliedOrSkipped() {
        QFETCH(QString, bc);
        QFETCH(bool, applied);
        BarRig rig;
        rig.store().WriteValue(kOptions, QStringLiteral("BC"), bc);
        // The Run option is there as a witness: its menu mark, with the window position, shows
        // that start-up carried on after a colour it could not use.
        rig.store().WriteValue(kOptions, QStringLiteral("Run"), QStringLiteral("1"));
        rig.Load();
        // Comparing the equality with the flag lets one line serve all rows: a good colour must
        // give green, a bad one anything but green.
        QCOMPARE(rig.bar().mainpic->BackColor() == QColor(0, 255, 0), applied);
        QCOMPARE(rig.bar().pic_bg->BackColor() == QColor(0, 255, 0), applied);
        QCOMPARE(rig.bar().WindowLeft(), 15360 - 870);
        QVERIFY(rig.bar().mnuAutorun->isChecked());
    }

    void autorunMarkOnlyForOne_data() {
        QTest::addColumn<QString>("run");
        QTest::addColumn<bool>("checked");
        // Only the text "1" sets the mark; another number such as 2 does not count as on.
        QTest::newRow("1") << "1" << true;
        QTest::newRow("2") << "2" << false;
        QTest::newRow("missing") << QString() << false;
    }
    void autorunMarkOnlyForOne() {
        QFETCH(QString, run);
        QFETCH(bool, checked);
        BarRig rig;
        if (!run.isNull()) {
            rig.store().WriteValue(kOptions, QStringLiteral("Run"), run);
        }
        rig.Load();
        QCOMPARE(rig.bar().mnuAutorun->isChecked(), checked);
    }

    // True and False are matched in any case. Anything else, "yes" included, ends start-up like an
    // absent option. The enum travels through the table as an int, and the test casts the result
    // of Load() to match.
    void visibilityDecidesHowStartUpEnds_data() {
        QTest::addColumn<QString>("visible");
        QTest::addColumn<int>("end");
        QTest::newRow("True") << "True" << int(Main::StartEnd::SlidIn);
        QTest::newRow("any case") << "tRUE" << int(Main::StartEnd::SlidIn);
        QTest::newRow("False") << "False" << int(Main::StartEnd::Hidden);
        QTest::newRow("missing") << QString() << int(Main::StartEnd::Early);
        QTest::newRow("other") << "yes" << int(Main::StartEnd::Early);
    }
    void visibilityDecidesHowStartUpEnds() {
        QFETCH(QString, visible);
        QFETCH(int, end);
        BarRig rig;
        // One stored note makes the expected panel count 2 in all rows, which shows that the
        // panels are built even when start-up ends Early or Hidden.
        rig.store().WriteValue(kNotes, NoteKey(1), QStringLiteral("one"));
        if (!visible.isNull()) {
            rig.store().WriteValue(kOptions, QStringLiteral("Visible"), visible);
        }
        QCOMPARE(int(rig.Load()), end);
        QCOMPARE(rig.bar().PanelCount(), 2);
    }

    void restartBuildsTheSamePanels() {
        BarRig rig;
        rig.store().WriteValue(kNotes, NoteKey(1), QStringLiteral("first note"));
        quillet::test::SeedLockedNote(rig.store(), 2, QStringLiteral("pw"),
                                      QStringLiteral("second"));
        rig.Load();
        QStringList before;
        // Starts at 1 because panel 0 belongs to no note.
        for (int n = 1; n < rig.bar().PanelCount(); ++n) {
            before << rig.bar().Panel(n)->toolTip();
        }
        // The bar is asked for through rig.bar() each time, not kept in a reference, so the test
        // does not rely on the same object outliving the restart.
        rig.Restart();
        rig.Load();
        QStringList after;
        for (int n = 1; n < rig.bar().PanelCount(); ++n) {
            after << rig.bar().Panel(n)->toolTip();
        }
        QCOMPARE(after, before);
        // Two loads over one store give 2, so the count also proves that the store was kept across
        // the restart.
        QCOMPARE(rig.store().ReadValue(kOptions, QStringLiteral("SCount")), QStringLiteral("2"));
    }

    void exitCommitsAndEnds() {
        BarRig rig;
        rig.Load();
        // Leaves a change that is not yet in the file, so that the check after the exit has
        // something to prove.
        rig.store().WriteValue(kNotes, NoteKey(1), QStringLiteral("just typed"));
        rig.bar().mnuExit->trigger();
        QCOMPARE(rig.exits, 1);
        QVERIFY(!rig.store().HasPendingChanges());
        // A QCloseEvent starts out accepted, so finding it not accepted shows that the bar's
        // handler turned it down and ended the program by its own way out. The rig counts exits,
        // which lets the test go on to 1, 2 and 3.
        QCloseEvent close;
        QCoreApplication::sendEvent(&rig.bar(), &close);
        QCOMPARE(rig.exits, 2);
        QVERIFY(!close.isAccepted());
        rig.bar().mnuSExit->trigger();
        QCOMPARE(rig.exits, 3);
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"

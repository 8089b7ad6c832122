// SPDX-License-Identifier: GPL-3.0-or-later
// Where the bar hangs: the top-right corner of the primary monitor's work area, whatever its
// origin, following it when it changes; and how far its inside reaches.
#include "store/notekeys.h"
#include "support/barrig.h"

#include <QToolButton>
#include <QWindow>
#include <QtTest>

using namespace quillet;
using quillet::test::BarRig;

namespace {

void SeedNotes(SettingsStore& s, int count) {
    for (int n = 1; n <= count; ++n) {
        s.WriteValue(kNotes, NoteKey(n), QStringLiteral("note %1").arg(n));
    }
}

} // namespace

class TestPlacement final : public QObject {
    Q_OBJECT
private slots:
    // Work areas in twips: the plain screen, below a 32-pixel top panel, the right one of two
    // monitors, above a 24-pixel bottom panel, a small screen.
    void hangsFromTheWorkAreasTopRightCorner_data() {
        QTest::addColumn<QRect>("area");
        QTest::newRow("plain 1024 x 768") << QRect(0, 0, 15360, 11520);
        QTest::newRow("below a top panel") << QRect(0, 480, 15360, 11040);
        QTest::newRow("right monitor of two") << QRect(15360, 0, 15360, 11520);
        QTest::newRow("above a bottom panel") << QRect(0, 0, 15360, 11160);
        QTest::newRow("800 x 600") << QRect(0, 0, 12000, 9000);
    }
    void hangsFromTheWorkAreasTopRightCorner() {
        QFETCH(QRect, area);
        BarRig rig;
        rig.screen.SetArea(area);
        rig.Load();
        Main& bar = rig.bar();
        QCOMPARE(bar.WindowLeft(), area.x() + area.width() - 870);
        QCOMPARE(bar.WindowTop(), area.y());
        QCOMPARE(bar.ScreenRight(), area.x() + area.width());
        // Not yet framed by a window manager: the design's frame, the design's inside.
        QCOMPARE(bar.MainpicHeight(), area.height() - 740);
        QCOMPARE(bar.down->property("topTwips").toInt(), area.height() - 740 - 255 - 60);
        QCOMPARE(bar.pos(), QPoint((area.x() + area.width() - 870 + 7) / 15, area.y() / 15));
    }

    // Monitors, modes and the work area change while the bar runs: it goes to the new corner,
    // and its arrows follow the new place of `down`.
    void followsTheWorkAreaWhenItChanges() {
        BarRig rig;
        SeedNotes(rig.store(), 34);
        rig.Load();
        Main& bar = rig.bar();
        QVERIFY(bar.down->isVisibleTo(&bar)); // 34 notes reach under `down` on 768 pixels
        rig.screen.SetArea({15360, 480, 15360, 11040});
        QCOMPARE(bar.WindowLeft(), 30720 - 870);
        QCOMPARE(bar.WindowTop(), 480);
        QCOMPARE(bar.pos(), QPoint((30720 - 870 + 7) / 15, 32));
        QCOMPARE(bar.MainpicHeight(), 11040 - 740);

        // A taller screen: all 34 notes fit, the arrows go and the strip is back at its start.
        bar.SetStripTop(-900);
        rig.screen.SetArea({0, 0, 15360, 18000});
        QCOMPARE(bar.WindowLeft(), 15360 - 870);
        QCOMPARE(bar.WindowTop(), 0);
        QVERIFY(!bar.down->isVisibleTo(&bar));
        QCOMPARE(bar.StripTop(), 0);
    }

    // Shown, the bar's inside is the client area it really has: `down` lies inside it and
    // mainpic reaches its bottom, with nothing of the bare window below.
    void insideFillsTheClientArea() {
        BarRig rig;
        SeedNotes(rig.store(), 40);
        rig.store().WriteValue(kOptions, QStringLiteral("Visible"), QStringLiteral("True"));
        rig.Load();
        Main& bar = rig.bar();
        QVERIFY(bar.isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QTRY_COMPARE(bar.mainpic->geometry().bottom(), bar.height() - 1);
        QVERIFY(bar.down->isVisibleTo(&bar));
        QVERIFY(bar.down->geometry().bottom() < bar.height());
        QCOMPARE(bar.down->property("topTwips").toInt(), bar.MainpicHeight() - 255 - 60);
    }
};

QTEST_MAIN(TestPlacement)
#include "tst_placement.moc"

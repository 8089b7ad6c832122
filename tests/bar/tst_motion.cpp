// SPDX-License-Identifier: GPL-3.0-or-later
#include "bar/motion.h"
#include "store/notekeys.h"
#include "support/barrig.h"

#include <QAction>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>

using namespace quillet;
using quillet::test::BarRig;

namespace {

void SeedNotes(SettingsStore& s, int count) {
    for (int n = 1; n <= count; ++n) {
        s.WriteValue(kNotes, NoteKey(n), QStringLiteral("note %1").arg(n));
    }
}

struct Position {
    int left;
    int top;
    bool operator==(const Position&) const = default;
};

// Every position a motion passes, one per step.
class Recorder {
public:
    explicit Recorder(BarRig& rig) : rig_(rig) {
        rig.player->afterStep = [this] {
            positions.push_back({rig_.bar().WindowLeft(), rig_.bar().StripTop()});
        };
    }
    std::vector<Position> positions;

private:
    BarRig& rig_;
};

// Appends the steps from `from` to `to`, one twip at a time, of the window's left edge or of the
// strip's top, the other standing still.
void Window(std::vector<Position>& seq, int from, int to, int top) {
    const int d = to > from ? 1 : -1;
    for (int x = from + d; x != to + d; x += d) {
        seq.push_back({x, top});
    }
}
void Strip(std::vector<Position>& seq, int from, int to, int left) {
    const int d = to > from ? 1 : -1;
    for (int y = from + d; y != to + d; y += d) {
        seq.push_back({left, y});
    }
}

// Plays a motion by a frame clock of its own, 16 ms a frame, and tells how long it took.
class FramePlayer final : public MotionPlayer {
public:
    void Play(Motion motion) override {
        MotionRun run(std::move(motion));
        frames = 0;
        while (!run.Advance(frames == 0 ? 0 : kFrameMs)) {
            ++frames;
            if (onFrame) {
                onFrame();
            }
        }
    }
    double Ms() const { return double(frames) * kFrameMs; }

    static constexpr double kFrameMs = 16;
    qint64 frames = 0;
    std::function<void()> onFrame;
};

} // namespace

class TestMotion final : public QObject {
    Q_OBJECT
private slots:
    // Slides in from beyond the right edge, rolls down to 1, bounces to -601, settles at 1.
    void slideInPassesEveryPosition() {
        BarRig rig;
        SeedNotes(rig.store(), 10);
        rig.store().WriteValue(kOptions, QStringLiteral("Visible"), QStringLiteral("True"));
        Recorder rec(rig);
        QCOMPARE(rig.Load(), Main::StartEnd::SlidIn);
        const int height = 300 + 305 * 10;
        const int rest = 15360 - 870;
        std::vector<Position> expected;
        Window(expected, 15360, rest, -height);
        Strip(expected, -height, 1, rest);
        Strip(expected, 1, -601, rest);
        Strip(expected, -601, 1, rest);
        QCOMPARE(rec.positions.size(), expected.size());
        QVERIFY(rec.positions == expected);
        Main& bar = rig.bar();
        QVERIFY(bar.isVisible());
        QCOMPARE(bar.pos().x(), 15360 / 15 - 58);
        QCOMPARE(bar.pic_bg->geometry().y(), 0);
        QVERIFY(bar.mnuDes->isChecked());
    }

    void slideOutRollsUpThenLeaves() {
        BarRig rig;
        SeedNotes(rig.store(), 3);
        rig.store().WriteValue(kOptions, QStringLiteral("Visible"), QStringLiteral("True"));
        rig.Load();
        Recorder rec(rig);
        rig.bar().mnuExit->trigger();
        const int height = 300 + 305 * 3;
        std::vector<Position> expected;
        Strip(expected, 1, -height, 15360 - 870);
        Window(expected, 15360 - 870, 15360, -height);
        QVERIFY(rec.positions == expected);
        QCOMPARE(rig.exits, 1);
        QVERIFY(rig.bar().isVisible());

        // Already off screen: its two tests and nothing more.
        rec.positions.clear();
        rig.bar().SlideOut();
        QVERIFY(rec.positions.empty());
    }

    // With "Descend" "False" hide, show and exit move nothing.
    void notMovableMovesNothing() {
        BarRig rig;
        SeedNotes(rig.store(), 3);
        rig.store().WriteValue(kOptions, QStringLiteral("Visible"), QStringLiteral("True"));
        rig.store().WriteValue(kOptions, QStringLiteral("Descend"), QStringLiteral("False"));
        Recorder rec(rig);
        QCOMPARE(rig.Load(), Main::StartEnd::SlidIn);
        Main& bar = rig.bar();
        QVERIFY(bar.isVisible());
        QVERIFY(!bar.mnuDes->isChecked());
        bar.mnuHide->trigger();
        bar.SlideIn(true);
        bar.mnuExit->trigger();
        QCOMPARE(rig.exits, 1);
        QVERIFY(rec.positions.empty());
        QCOMPARE(rig.player->plays, 0);
        QCOMPARE(bar.WindowLeft(), 15360 - 870);
        QCOMPARE(bar.StripTop(), 0);
    }

    void movableIsToggledAndStored() {
        BarRig rig;
        rig.Load();
        Main& bar = rig.bar();
        QVERIFY(bar.mnuDes->isChecked());
        bar.mnuDes->trigger();
        QVERIFY(!bar.mnuDes->isChecked());
        QCOMPARE(rig.store().ReadValue(kOptions, QStringLiteral("Descend")),
                 QStringLiteral("False"));
        bar.mnuDes->trigger();
        QVERIFY(bar.mnuDes->isChecked());
        QCOMPARE(rig.store().ReadValue(kOptions, QStringLiteral("Descend")),
                 QStringLiteral("True"));
    }

    // 40 notes: the strip is 12500 high; down stops at 500 - 12500, up stops above 0.
    void holdingAnArrowScrollsToItsLimit_data() {
        QTest::addColumn<QString>("arrow");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("down from rest") << "down" << 1 << -12000;
        QTest::newRow("up from an even top") << "up" << -12000 << 2;
        QTest::newRow("up from an odd top") << "up" << -12001 << 1;
        QTest::newRow("up at rest") << "up" << 1 << 1;
        QTest::newRow("down beyond the limit") << "down" << -12100 << -12100;
    }
    void holdingAnArrowScrollsToItsLimit() {
        QFETCH(QString, arrow);
        QFETCH(int, from);
        QFETCH(int, to);
        BarRig rig;
        SeedNotes(rig.store(), 40);
        rig.Load();
        Main& bar = rig.bar();
        bar.SetStripTop(from);
        Recorder rec(rig);
        QToolButton* button = arrow == QLatin1String("down") ? bar.down : bar.up;
        // Any button scrolls; the instant player scrolls the whole way while it is held.
        QTest::mousePress(button, Qt::RightButton);
        QVERIFY(bar.ScrollActive);
        QCOMPARE(bar.StripTop(), to);
        const int step = arrow == QLatin1String("down") ? -1 : 2;
        for (size_t i = 0; i < rec.positions.size(); ++i) {
            QCOMPARE(rec.positions[i].top, from + step * int(i + 1));
        }
        QTest::mouseRelease(button, Qt::RightButton);
        QVERIFY(!bar.ScrollActive);
    }

    // The wheel scrolls as the arrows do: a notch is three panels (915 twips), in steps of one
    // twip up the strip and two down it, and never past the arrows' limits.
    void theWheelScrollsAsTheArrowsDo_data() {
        QTest::addColumn<int>("notes");
        QTest::addColumn<int>("from");
        QTest::addColumn<QList<int>>("notches"); // +1 away from the user, -1 towards
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("step");
        QTest::newRow("one notch down") << 40 << 1 << QList<int>{-1} << 1 - 915 << -1;
        QTest::newRow("two notches down") << 40 << 1 << QList<int>{-1, -1} << 1 - 1830 << -1;
        QTest::newRow("down to the limit") << 40 << -11500 << QList<int>{-1} << -12000 << -1;
        QTest::newRow("one notch up") << 40 << -5000 << QList<int>{1} << -5000 + 916 << 2;
        QTest::newRow("up to the limit, even") << 40 << -100 << QList<int>{1} << 2 << 2;
        QTest::newRow("up to the limit, odd") << 40 << -101 << QList<int>{1} << 1 << 2;
        QTest::newRow("up at rest") << 40 << 1 << QList<int>{1} << 1 << 2;
        QTest::newRow("all fits: nothing moves") << 3 << 0 << QList<int>{-1} << 0 << -1;
    }
    void theWheelScrollsAsTheArrowsDo() {
        QFETCH(int, notes);
        QFETCH(int, from);
        QFETCH(QList<int>, notches);
        QFETCH(int, to);
        QFETCH(int, step);
        BarRig rig;
        SeedNotes(rig.store(), notes);
        rig.Load();
        Main& bar = rig.bar();
        bar.show();
        bar.SetStripTop(from);
        Recorder rec(rig);
        // Over a panel, as the user turns it; the panel passes it on to the bar.
        QWidget* over = bar.Panel(1);
        for (const int notch : notches) {
            QWheelEvent wheel(QPointF(5, 5), over->mapToGlobal(QPointF(5, 5)), QPoint(),
                              QPoint(0, 120 * notch), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(over, &wheel);
        }
        QCOMPARE(bar.StripTop(), to);
        for (size_t i = 0; i < rec.positions.size(); ++i) {
            QCOMPARE(rec.positions[i].top, from + step * int(i + 1));
        }
        QVERIFY(!bar.ScrollActive);
    }

    // A touchpad turns in small pieces; they add up to the same way as whole notches.
    void smallTurnsAddUp() {
        BarRig rig;
        SeedNotes(rig.store(), 40);
        rig.Load();
        Main& bar = rig.bar();
        bar.show();
        bar.SetStripTop(1);
        for (int i = 0; i < 8; ++i) {
            QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -15), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(bar.Panel(1), &wheel);
        }
        QCOMPARE(bar.StripTop(), 1 - 915);
    }

    // A turn that comes while the strip still moves adds to its way instead of starting a
    // second motion inside the first.
    void aTurnWhileMovingAddsToTheWay() {
        BarRig rig;
        SeedNotes(rig.store(), 40);
        rig.Load();
        Main& bar = rig.bar();
        bar.SetStripTop(1);
        int steps = 0;
        rig.player->afterStep = [&] {
            if (++steps == 10) {
                bar.ScrollBy(-915);
            }
        };
        bar.ScrollBy(-915);
        QCOMPARE(rig.player->plays, 1);
        QCOMPARE(bar.StripTop(), 1 - 1830);
    }

    void releasingTheArrowStopsScrolling() {
        BarRig rig;
        SeedNotes(rig.store(), 40);
        rig.Load();
        Main& bar = rig.bar();
        bar.SetStripTop(0);
        int steps = 0;
        rig.player->afterStep = [&] {
            if (++steps == 100) {
                QTest::mouseRelease(bar.down, Qt::LeftButton);
            }
        };
        QTest::mousePress(bar.down, Qt::LeftButton);
        QCOMPARE(steps, 100);
        QCOMPARE(bar.StripTop(), -100);
        QVERIFY(!bar.ScrollActive);
        QVERIFY(!bar.down->isDown());
    }

    // A motion started while another plays runs to its end before the first goes on.
    void aNestedMotionPlaysFirstOnTheTimedPlayer() {
        TimedPlayer player(1);
        QString order;
        bool innerDone = false;
        auto marks = [&order](int count, QChar mark) {
            auto left = std::make_shared<int>(count);
            MotionPhase p;
            p.more = [left] { return *left > 0; };
            p.step = [left, mark, &order] {
                --*left;
                order.append(mark);
            };
            return p;
        };
        Motion outer;
        outer.phases.push_back(marks(5, u'o'));
        bool started = false;
        MotionPhase start;
        start.more = [&] { return !started; };
        start.step = [&] {
            started = true;
            order.append(u's');
            QTimer::singleShot(0, [&] {
                Motion inner;
                inner.phases.push_back(marks(10, u'i'));
                player.Play(std::move(inner));
                innerDone = true;
            });
        };
        outer.phases.push_back(start);
        // The outer motion marks every step it makes while the inner one has not ended.
        MotionPhase waiting;
        waiting.more = [&] { return !innerDone; };
        waiting.step = [&] { order.append(u'w'); };
        outer.phases.push_back(waiting);
        outer.phases.push_back(marks(15, u'o'));
        player.Play(std::move(outer));
        QVERIFY(innerDone);
        QVERIFY2(QRegularExpression(QStringLiteral("^o{5}sw*i{10}o{15}$")).match(order).hasMatch(),
                 qPrintable(order));
    }

    // The time base: about two seconds for ten notes, never over three for a full bar.
    void slideInTakesAboutTwoSeconds_data() {
        QTest::addColumn<int>("notes");
        QTest::addColumn<double>("atLeastMs");
        QTest::addColumn<double>("atMostMs");
        QTest::newRow("10 notes") << 10 << 1500.0 << 2500.0;
        QTest::newRow("999 notes") << 999 << 1500.0 << 3000.0;
    }
    void slideInTakesAboutTwoSeconds() {
        QFETCH(int, notes);
        QFETCH(double, atLeastMs);
        QFETCH(double, atMostMs);
        BarRig rig;
        SeedNotes(rig.store(), notes);
        rig.Load();
        auto frames = std::make_unique<FramePlayer>();
        FramePlayer* player = frames.get();
        rig.bar().SetMotionPlayer(std::move(frames));
        rig.bar().SlideIn(true);
        QCOMPARE(rig.bar().StripTop(), 1);
        QVERIFY2(player->Ms() >= atLeastMs && player->Ms() <= atMostMs,
                 qPrintable(QString::number(player->Ms())));
    }

    // Held arrows move the strip by the same distance every frame.
    void scrollingKeepsASteadyPace() {
        BarRig rig;
        SeedNotes(rig.store(), 200);
        rig.Load();
        Main& bar = rig.bar();
        auto frames = std::make_unique<FramePlayer>();
        FramePlayer* player = frames.get();
        bar.SetMotionPlayer(std::move(frames));
        bar.SetStripTop(0);
        int last = 0;
        QList<int> moves;
        player->onFrame = [&] {
            moves << last - bar.StripTop();
            last = bar.StripTop();
            if (moves.size() == 60) {
                bar.down_MouseUp();
            }
        };
        bar.down_MouseDown();
        moves.removeFirst();
        for (int m : moves) {
            QVERIFY2(m >= 53 && m <= 54, qPrintable(QString::number(m)));
        }
    }
};

QTEST_MAIN(TestMotion)
#include "tst_motion.moc"

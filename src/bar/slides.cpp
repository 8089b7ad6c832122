// SPDX-License-Identifier: GPL-3.0-or-later
#include "bar/main.h"
#include "bar/motion.h"
#include "platform/twips.h"
#include "store/options.h"
#include "store/settingsstore.h"

#include <QAction>
#include <QToolButton>

namespace quillet {

namespace {

constexpr int kOuterWidth = 870;    // the window at rest: its left edge this far from the right
constexpr int kScrollFloor = 500;   // scrolling stops with the strip's bottom this far down
constexpr int kBounceHeight = -600; // the bounce lifts the strip until it is above this

bool Animated(const SettingsStore& store) {
    return ReadOptionSwitch(store, Option::Descend);
}

MotionPhase Loop(std::function<bool()> more, std::function<void()> step,
                 double stepMs = Pace::kStepMs) {
    MotionPhase p;
    p.more = std::move(more);
    p.step = std::move(step);
    p.stepMs = stepMs;
    return p;
}

// A roll passes the whole strip; over a tall one it keeps within its time limit.
MotionPhase Roll(std::function<bool()> more, std::function<void()> step,
                 std::function<qint64()> stepsAhead) {
    MotionPhase p = Loop(std::move(more), std::move(step));
    p.stepsAhead = std::move(stepsAhead);
    p.limitMs = Pace::kRollLimitMs;
    return p;
}

} // namespace

void Main::SetMotionPlayer(std::unique_ptr<MotionPlayer> player) {
    player_ = std::move(player);
}

void Main::Play(Motion motion) {
    ++motions_;
    player_->Play(std::move(motion));
    --motions_;
}

void Main::RenderMotion() {
    pic_bg->ApplyGeometry();
    const QPoint at(TwipsToPx(leftTwips_), TwipsToPx(topTwips_));
    if (pos() != at) {
        move(at);
    }
}

void Main::SlideOnScreen() {
    if (!Animated(*services_.store)) {
        mnuDes->setChecked(false);
        show();
        return;
    }
    SetStripTop(-StripHeight());
    SetWindowLeft(ScreenRight());
    show();
    auto stripBy = [this](int twips) { pic_bg->SetTopTwipsDeferred(StripTop() + twips); };
    Motion m;
    m.render = [this] { RenderMotion(); };
    m.phases.push_back(Loop([this] { return leftTwips_ > ScreenRight() - kOuterWidth; },
                            [this] { --leftTwips_; }));
    m.phases.push_back(Roll([this] { return StripTop() <= 0; }, [stripBy] { stripBy(1); },
                            [this] { return qint64(1) - StripTop(); }));
    m.phases.push_back(Loop([this] { return StripTop() >= kBounceHeight; },
                            [stripBy] { stripBy(-1); }, Pace::kBounceStepMs));
    m.phases.push_back(
        Loop([this] { return StripTop() <= 0; }, [stripBy] { stripBy(1); }, Pace::kSettleStepMs));
    Play(std::move(m));
}

void Main::SlideOut() {
    if (!Animated(*services_.store)) {
        return;
    }
    Motion m;
    m.render = [this] { RenderMotion(); };
    // Each loop ends once its edge is reached or passed, so a strip or a screen that changed
    // size meanwhile cannot keep it going.
    m.phases.push_back(Roll([this] { return StripTop() > -StripHeight(); },
                            [this] { pic_bg->SetTopTwipsDeferred(StripTop() - 1); },
                            [this] { return qint64(StripTop()) + StripHeight(); }));
    m.phases.push_back(
        Loop([this] { return leftTwips_ < ScreenRight(); }, [this] { ++leftTwips_; }));
    Play(std::move(m));
}

void Main::Scroll(int stepTwips, std::function<bool()> atLimit) {
    ScrollActive = true;
    Motion m;
    m.render = [this] { RenderMotion(); };
    m.phases.push_back(
        Loop([this, atLimit] { return ScrollActive && !atLimit(); },
             [this, stepTwips] { pic_bg->SetTopTwipsDeferred(StripTop() + stepTwips); }));
    Play(std::move(m));
}

void Main::ScrollBy(int twips) {
    // The arrows show when the panels do not fit; without them there is nothing to scroll to.
    if (up->isHidden() || twips == 0) {
        return;
    }
    wheelTwips_ += twips;
    if (wheelMoving_) {
        return;
    }
    wheelMoving_ = true;
    Motion m;
    m.render = [this] { RenderMotion(); };
    m.phases.push_back(Loop(
        [this] {
            // The limits of the arrows: down stops with the strip's bottom 500 twips down, up
            // once the strip's top has passed 0.
            const bool atLimit =
                wheelTwips_ < 0 ? StripTop() <= kScrollFloor - StripHeight() : StripTop() > 0;
            if (atLimit) {
                wheelTwips_ = 0;
            }
            return wheelTwips_ != 0;
        },
        [this] {
            // The arrows' steps: one twip at a time up the strip, two down it.
            const int step = wheelTwips_ < 0 ? -1 : 2;
            pic_bg->SetTopTwipsDeferred(StripTop() + step);
            wheelTwips_ = wheelTwips_ < 0 ? wheelTwips_ + 1 : qMax(0, wheelTwips_ - 2);
        }));
    player_->Play(std::move(m));
    wheelMoving_ = false;
}

void Main::down_MouseDown() {
    Scroll(-1, [this] { return StripTop() <= kScrollFloor - StripHeight(); });
}

void Main::down_MouseUp() {
    ScrollActive = false;
}

void Main::up_MouseDown() {
    Scroll(2, [this] { return StripTop() > 0; });
}

void Main::up_MouseUp() {
    ScrollActive = false;
}

void Main::mnuDes_Click() {
    mnuDes->setChecked(!mnuDes->isChecked());
    WriteOptionSwitch(*services_.store, Option::Descend, mnuDes->isChecked());
}

} // namespace quillet

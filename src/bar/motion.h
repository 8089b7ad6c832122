// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <vector>

namespace quillet {

// The time base of every motion of the bar. One step of a plain loop (the slides, the roll-up,
// the roll-down, scrolling) takes kStepMs: a twip every 0.3 ms is about 220 pixels a second,
// some 3.7 pixels a frame, so the eye follows the panels while an arrow is held. The bounce and
// the settle add a pause of so many counting rounds to each step; a round is given kRoundMs, so
// the two pauses keep the ratio of their rounds (5001 : 19001). A roll over a tall strip is sped
// up to end within kRollLimitMs: it then passes many positions between two frames.
namespace Pace {
inline constexpr double kStepMs = 0.3;
inline constexpr double kRoundMs = 0.000025;
inline constexpr int kBounceRounds = 5001;
inline constexpr int kSettleRounds = 19001;
inline constexpr double kRollLimitMs = 1200;
inline constexpr double kBounceStepMs = kStepMs + kBounceRounds * kRoundMs;
inline constexpr double kSettleStepMs = kStepMs + kSettleRounds * kRoundMs;
} // namespace Pace

// One loop of a motion: before every step its test is made; the loop ends when the test fails.
struct MotionPhase {
    std::function<bool()> more;
    std::function<void()> step;
    double stepMs = Pace::kStepMs;
    // When set: the steps still ahead, so that the phase ends within limitMs however long it is.
    std::function<qint64()> stepsAhead;
    double limitMs = 0;
};

// A sequence of positions in twips, made of loops run one after the other. The steps move the
// positions the bar holds as its truth; `render` puts the widgets where the positions say, once
// per frame.
struct Motion {
    std::vector<MotionPhase> phases;
    std::function<void()> render;
};

// Plays a motion through by elapsed time: Advance() is handed the time since the last call and
// makes every step that time allows, in order.
class MotionRun final {
public:
    explicit MotionRun(Motion motion);
    // Returns true when the motion has ended.
    bool Advance(double elapsedMs);
    bool Done() const { return phase_ >= motion_.phases.size(); }
    qint64 Steps() const { return steps_; }

private:
    void StartPhase();

    Motion motion_;
    size_t phase_ = 0;
    bool started_ = false;
    double stepMs_ = Pace::kStepMs;
    double budgetMs_ = 0;
    qint64 steps_ = 0;
};

// Shows motions to the user. Play returns when the motion has ended; meanwhile events are
// delivered, so a click, a menu or a timer may start another motion, which then plays to its
// end before the interrupted one goes on.
class MotionPlayer {
public:
    virtual ~MotionPlayer() = default;
    virtual void Play(Motion motion) = 0;
};

// Drives motions from a frame timer and waits in a local event loop: nothing spins.
class TimedPlayer final : public QObject, public MotionPlayer {
    Q_OBJECT
public:
    explicit TimedPlayer(int frameMs = 16, QObject* parent = nullptr);
    void Play(Motion motion) override;

private:
    void Tick();
    void RestartFrameClock();

    QTimer frames_;
    QElapsedTimer clock_;
    qint64 lastNs_ = 0;
    // Plays nest; only the innermost moves, the ones it interrupted wait their turn.
    std::vector<MotionRun*> playing_;
};

// Makes every step at once, for tests: the sequence of positions is there to be checked, and
// afterStep stands for whatever the user does between two steps.
class InstantPlayer final : public MotionPlayer {
public:
    void Play(Motion motion) override;

    std::function<void()> afterStep;
    int plays = 0;
    // A guard against a loop that never ends.
    qint64 maxSteps = 50'000'000;
};

} // namespace quillet

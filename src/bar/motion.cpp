// SPDX-License-Identifier: GPL-3.0-or-later
#include "bar/motion.h"

#include "platform/eventpump.h"

#include <algorithm>

namespace quillet {

namespace {
// A step never takes less, so that a loop gone wrong still hands control back.
constexpr double kShortestStepMs = 1e-6;
// After a stall (a busy machine, a debugger) the motion goes on where it was rather than jumping
// over what the user has not seen.
constexpr double kLongestFrameMs = 100;
} // namespace

MotionRun::MotionRun(Motion motion) : motion_(std::move(motion)) {}

void MotionRun::StartPhase() {
    const MotionPhase& p = motion_.phases[phase_];
    stepMs_ = p.stepMs;
    if (p.stepsAhead && p.limitMs > 0) {
        const qint64 ahead = p.stepsAhead();
        if (ahead > 0) {
            stepMs_ = std::min(stepMs_, p.limitMs / double(ahead));
        }
    }
    stepMs_ = std::max(stepMs_, kShortestStepMs);
    started_ = true;
}

bool MotionRun::Advance(double elapsedMs) {
    budgetMs_ += elapsedMs;
    while (!Done()) {
        if (!started_) {
            StartPhase();
        }
        MotionPhase& p = motion_.phases[phase_];
        if (!p.more()) {
            ++phase_;
            started_ = false;
            continue;
        }
        if (budgetMs_ < stepMs_) {
            break;
        }
        p.step();
        ++steps_;
        budgetMs_ -= stepMs_;
    }
    if (motion_.render) {
        motion_.render();
    }
    return Done();
}

TimedPlayer::TimedPlayer(int frameMs, QObject* parent) : QObject(parent) {
    frames_.setTimerType(Qt::PreciseTimer);
    frames_.setInterval(frameMs);
    connect(&frames_, &QTimer::timeout, this, &TimedPlayer::Tick);
    clock_.start();
}

void TimedPlayer::RestartFrameClock() {
    lastNs_ = clock_.nsecsElapsed();
}

void TimedPlayer::Play(Motion motion) {
    MotionRun run(std::move(motion));
    if (run.Advance(0)) {
        return;
    }
    playing_.push_back(&run);
    RestartFrameClock();
    frames_.start();
    LocalWait([&run] { return run.Done(); }).Run();
    // Plays end innermost first: each waits in a loop nested in the one it interrupted.
    playing_.pop_back();
    // The interrupted motion resumes from where it stood, not from where the time would put it.
    RestartFrameClock();
    if (playing_.empty()) {
        frames_.stop();
    }
}

void TimedPlayer::Tick() {
    if (playing_.empty()) {
        frames_.stop();
        return;
    }
    const qint64 now = clock_.nsecsElapsed();
    const double ms = std::min(double(now - lastNs_) / 1e6, kLongestFrameMs);
    lastNs_ = now;
    if (playing_.back()->Advance(ms)) {
        LocalWait::WakeAll();
    }
}

void InstantPlayer::Play(Motion motion) {
    ++plays;
    qint64 steps = 0;
    for (MotionPhase& p : motion.phases) {
        while (p.more()) {
            if (++steps > maxSteps) {
                qFatal("A motion did not end after %lld steps", static_cast<long long>(maxSteps));
            }
            p.step();
            if (afterStep) {
                afterStep();
            }
        }
    }
    if (motion.render) {
        motion.render();
    }
}

} // namespace quillet

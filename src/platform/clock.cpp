// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/clock.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>

namespace quillet {

namespace {

// Far enough ahead never to be reached by a running program; armed again should it be.
constexpr time_t kWatchAheadSeconds = 10 * 365 * 24 * 3600;

} // namespace

// A timer on the wall clock that the kernel cancels whenever that clock is set, and also when
// the machine resumes (the wall clock then moves against the monotonic one that timers count
// in). It never expires by itself; its only news is the cancel.
class SystemClock::JumpWatch {
public:
    explicit JumpWatch(SystemClock& clock) : clock_(clock) {
        fd_ = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
        if (fd_ < 0 || !Arm()) {
            // Without it waits are only as good as the clock is steady; nothing else breaks.
            Close();
            return;
        }
        notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, &clock_, [this] { Read(); });
    }
    ~JumpWatch() {
        notifier_.reset();
        Close();
    }
    JumpWatch(const JumpWatch&) = delete;
    JumpWatch& operator=(const JumpWatch&) = delete;

private:
    bool Arm() {
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        itimerspec at{};
        at.it_value.tv_sec = now.tv_sec + kWatchAheadSeconds;
        return ::timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &at, nullptr) ==
               0;
    }

    void Read() {
        std::uint64_t expirations = 0;
        const ssize_t n = ::read(fd_, &expirations, sizeof expirations);
        if (n < 0 && errno == EAGAIN) {
            return;
        }
        // ECANCELED is the clock being set; an expiry (ten years on) is armed again silently.
        const bool jumped = n < 0 && errno == ECANCELED;
        Arm();
        if (jumped) {
            emit clock_.jumped();
        }
    }

    void Close() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

    SystemClock& clock_;
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};

SystemClock::SystemClock(QObject* parent)
    : Clock(parent), watch_(std::make_unique<JumpWatch>(*this)) {}

SystemClock::~SystemClock() = default;

QDateTime SystemClock::Now() const {
    return QDateTime::currentDateTime();
}

} // namespace quillet

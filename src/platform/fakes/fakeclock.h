// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/clock.h"

namespace quillet {

// A clock the test sets. Set and AdvanceMs move it as time passing would, silently; Jump moves
// it as a clock being set (or a machine waking) does, and says so.
class FakeClock final : public Clock {
    Q_OBJECT
public:
    explicit FakeClock(QDateTime now = QDateTime(QDate(2026, 12, 22), QTime(12, 0, 0)));
    QDateTime Now() const override { return now_; }
    void Set(const QDateTime& now) { now_ = now; }
    void AdvanceMs(qint64 ms) { now_ = now_.addMSecs(ms); }
    void Jump(const QDateTime& now) {
        now_ = now;
        emit jumped();
    }

private:
    QDateTime now_;
};

} // namespace quillet

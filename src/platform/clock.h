// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QObject>

#include <memory>

namespace quillet {

// Where "now" comes from, so that tests can stand at any second they like. Whoever waits for a
// moment of the wall clock learns from `jumped` when that clock was set (by hand, by a time
// service's step) or the machine woke from sleep: a wait measured from before is then wrong.
class Clock : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QDateTime Now() const = 0;

signals:
    void jumped();
};

class SystemClock final : public Clock {
    Q_OBJECT
public:
    explicit SystemClock(QObject* parent = nullptr);
    ~SystemClock() override;
    QDateTime Now() const override;

private:
    class JumpWatch;
    std::unique_ptr<JumpWatch> watch_;
};

} // namespace quillet

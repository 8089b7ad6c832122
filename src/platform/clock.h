#pragma once

#include <QDateTime>

namespace quillet {

// Where "now" comes from, so that tests can stand at any second they like.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime Now() const = 0;
};

class SystemClock final : public Clock {
public:
    QDateTime Now() const override;
};

} // namespace quillet

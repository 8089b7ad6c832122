#include "platform/clock.h"

namespace quillet {

QDateTime SystemClock::Now() const {
    return QDateTime::currentDateTime();
}

} // namespace quillet

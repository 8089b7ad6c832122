#include "platform/fakes/fakeclock.h"

namespace quillet {

FakeClock::FakeClock(QDateTime now) : now_(std::move(now)) {}

} // namespace quillet

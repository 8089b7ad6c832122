// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fakes/fakeclock.h"

namespace quillet {

FakeClock::FakeClock(QDateTime now) : now_(std::move(now)) {}

} // namespace quillet

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/uptime.h"

#include <time.h>

namespace quillet {

// Folds the seconds and nanoseconds of CLOCK_BOOTTIME into whole milliseconds, rounded down; a
// failed reading gives 0.
quint64 SystemUptime::Milliseconds() const {
    timespec t{};
    if (clock_gettime(CLOCK_BOOTTIME, &t) != 0) {
        return 0;
    }
    return quint64(t.tv_sec) * 1000u + quint64(t.tv_nsec) / 1000000u;
}

} // namespace quillet

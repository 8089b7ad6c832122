// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/nodumps.h"

#include <sys/prctl.h>
#include <sys/resource.h>

namespace quillet {

bool ForbidMemoryDumps() {
    // Both limits: a child started later could otherwise raise the soft one again.
    const rlimit none{0, 0};
    const bool noCore = ::setrlimit(RLIMIT_CORE, &none) == 0;
    // Not dumpable also means no ptrace and no /proc/PID/mem for processes without privilege.
    const bool noDump = ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
    return noCore && noDump;
}

} // namespace quillet

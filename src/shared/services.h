// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/datetime.h"
#include "store/secrets.h"

namespace quillet {

class Clock;
class Dialogs;
class ScreenInfo;
class SettingsStore;
class WindowStacking;

// What every window and command is handed instead of reaching for globals: the store and the
// platform seams. The program passes the real ones, tests pass fakes.
struct Services {
    SettingsStore* store = nullptr;
    Clock* clock = nullptr;
    Dialogs* dialogs = nullptr;
    WindowStacking* stacking = nullptr;
    ScreenInfo* screen = nullptr;
    const DateTimeTexts* dates = nullptr;
    KdfCost kdf = KdfCost::Interactive();
};

} // namespace quillet

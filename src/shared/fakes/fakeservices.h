// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/datetime.h"
#include "platform/fakes/fakeclock.h"
#include "platform/fakes/fakestacking.h"
#include "platform/fakes/fixedscreen.h"
#include "platform/fakes/scripteddialogs.h"
#include "shared/services.h"

#include <QLocale>

namespace quillet {

class SettingsStore;

// Stand-ins for every platform seam a window is handed: a clock that stands at noon of
// 22 December 2026 until it is set, dialogs that answer from a list, stacking that is only
// written down, a 1024 x 768 screen and the date and time texts of en_US. For test rigs,
// benchmarks and fuzz targets alike; it needs no test framework.
struct FakeServices {
    FakeClock clock;
    ScriptedDialogs dialogs;
    FakeStacking stacking;
    FixedScreen screen;
    DateTimeTexts dates{QLocale(QStringLiteral("en_US"))};

    // The bundle over `store` with these stand-ins, and password keys made at the cheapest cost
    // so that a locked note costs no noticeable time. A caller that needs a real seam (a real
    // screen or clock) puts it into the bundle it got.
    Services For(SettingsStore& store);
};

} // namespace quillet

// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/fakes/fakeservices.h"

namespace quillet {

Services FakeServices::For(SettingsStore& store) {
    // Each field has a type of its own: a bundle in the wrong order does not compile.
    return {&store, &clock, &dialogs, &stacking, &screen, &dates, KdfCost::Minimal()};
}

} // namespace quillet

#include "shared/fakes/fakeservices.h"

namespace quillet {

Services FakeServices::For(SettingsStore& store) {
    Services s;
    s.store = &store;
    s.clock = &clock;
    s.dialogs = &dialogs;
    s.stacking = &stacking;
    s.screen = &screen;
    s.dates = &dates;
    s.kdf = KdfCost::Minimal();
    return s;
}

} // namespace quillet

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fakes/faketray.h"

namespace quillet {

// Counts each call, but keeps only the first one's icon and tip.
void FakeTray::Add(const QIcon& i, const QString& t) {
    if (adds == 0) {
        icon = i;
        tip = t;
    }
    ++adds;
}

} // namespace quillet

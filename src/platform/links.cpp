// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/links.h"

#include <QDesktopServices>

namespace quillet {

// A link that cannot be opened does nothing visible.
void SystemLinks::Open(const QUrl& target) {
    QDesktopServices::openUrl(target);
}

} // namespace quillet

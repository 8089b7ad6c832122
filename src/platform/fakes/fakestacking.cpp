// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fakes/fakestacking.h"

namespace quillet {

// Appends each request to the list, repeats included, while the set holds only the windows whose
// latest request was topmost.
void FakeStacking::SetTopmost(QWidget* window, bool topmost) {
    calls.append({window, topmost});
    if (topmost) {
        topmost_.insert(window);
    } else {
        topmost_.remove(window);
    }
}

bool FakeStacking::IsTopmost(const QWidget* window) const {
    return topmost_.contains(window);
}

} // namespace quillet

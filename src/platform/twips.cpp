// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/twips.h"

#include <cmath>

namespace quillet {

int TwipsToPx(int twips) {
    return int(std::lround(double(twips) / kTwipsPerPixel));
}

int PxToTwips(int px) {
    return px * kTwipsPerPixel;
}

QRect TwipsToPx(const QRect& t) {
    // Edges are rounded, not the size, so adjacent items never overlap or leave a gap.
    const int left = TwipsToPx(t.x());
    const int top = TwipsToPx(t.y());
    return {left, top, TwipsToPx(t.x() + t.width()) - left, TwipsToPx(t.y() + t.height()) - top};
}

} // namespace quillet

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>

namespace quillet {

// Geometry is reasoned about in twips (1/1440 inch); the window system wants logical pixels.
// The twips value stays the truth; pixels are derived at the widget boundary only.
inline constexpr int kTwipsPerPixel = 15;

int TwipsToPx(int twips);
int PxToTwips(int px);
QRect TwipsToPx(const QRect& twips);

} // namespace quillet

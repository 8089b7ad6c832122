// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <functional>

namespace quillet {

// Runs `then` once `window` has been painted for the first time and the picture handed to the
// window system: start-up's work that the user need not wait for (the disk, windows not shown
// yet) comes after the first picture, not between mapping and painting. Runs it at once, from
// the event loop, when the window is not shown at all, and after `latestMs` at the latest.
void AfterFirstPaint(QWidget& window, std::function<void()> then, int latestMs = 2000);

} // namespace quillet

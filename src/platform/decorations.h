// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QWidget;

namespace quillet {

// Asks the window manager for a plain border and nothing else on a top-level window: no title
// bar, no buttons. Window flags cannot say this: without a title Qt asks for no frame at all.
// Must run after the window's flags are final. Does nothing off X11.
void SetBorderOnly(QWidget* window);

// The bar is a torn-off toolbar of notes, and says so ahead of being a utility window. Its
// Motif hints already ask for a close box only, but some window managers (openbox) offer a
// minimise to every window whatever those say, except to toolbars. Qt keeps the type through
// every later change of the window's flags. Does nothing off X11.
void MarkAsToolbar(QWidget* window);

// Calls `changed` after the window manager gave the window another frame (a theme with other
// title bars, a new frame at mapping), once Qt knows its new margins. Does nothing off X11.
void WatchFrame(QWidget* window, std::function<void()> changed);

} // namespace quillet

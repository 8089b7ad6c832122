#pragma once

class QWidget;

namespace quillet {

// Asks the window manager for a plain border and nothing else on a top-level window: no title
// bar, no buttons. Window flags cannot say this: without a title Qt asks for no frame at all.
// Must run after the window's flags are final. Does nothing off X11.
void SetBorderOnly(QWidget* window);

} // namespace quillet

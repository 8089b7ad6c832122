// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quillet {

// When a window of the program that has the keyboard closes (a message box, a reminder, the
// password prompt, the editor), the keyboard goes back to the window of the program the user
// came to it from, if that one is still open. Window managers do not always do it themselves:
// openbox leaves the keyboard with no window at all when the closing one was a dialog or one of
// the program's frameless tool windows, so typed keys go nowhere until the user clicks. A window
// that was reached from another program's window leaves the choice to the window manager.
// Installs itself once on the application; later calls do nothing.
void ReturnFocusOnClose();

} // namespace quillet

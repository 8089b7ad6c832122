// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quillet {

// While a locked note is open its text, and the password typed for it, are in the process's
// memory: none of it may end up in a core file, nor be read by another process of the user
// (a debugger attaching, /proc/PID/mem). Call first thing at start. False when the system
// refused either step; the program runs on regardless.
bool ForbidMemoryDumps();

} // namespace quillet

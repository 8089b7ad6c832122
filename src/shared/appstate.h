// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

namespace quillet {

// The number of the note panel the user last pressed or clicked (1..N). Only the bar's mouse
// handlers write it; the note commands and the password prompt act on it.
extern qint16 CurrentNote;

// The password prompt's state word.
enum class PromptStateValue : qint16 {
    NotLocked = 0,
    Accepted = 1,
    Waiting = 2,
    Rejected = 3,
    Cancelled = 6,
};
extern PromptStateValue PromptState;

} // namespace quillet

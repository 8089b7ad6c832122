// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/appstate.h"

namespace quillet {

qint16 CurrentNote = 0;
PromptStateValue PromptState = PromptStateValue::NotLocked;

} // namespace quillet

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/settingsstore.h"

#include <QString>

namespace quillet::test {

// Stores note `number` locked with `password` the way the program itself locks one: a real
// password verifier and the text sealed under it (at the smallest work factor, so tests stay
// fast). A verifier over a plain text would be a store the program calls broken.
void SeedLockedNote(SettingsStore& store, int number, const QString& password, const QString& text);

} // namespace quillet::test

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quillet::fuzz {

// A private folder for targets that go through real files, in memory where the system has one
// so that commits (with their fsyncs) cost little; emptied before every input.
QString FreshScratchFolder();

} // namespace quillet::fuzz

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QObject;

namespace quillet {

class Main;

// A note number held across commands (by an open editor, a waiting command, an accepted
// password) follows the delete commands by one rule: the deleted note is gone (0), the last
// note moved into the number a delete freed takes that number, and after Delete All every held
// note is gone. A held 0 stays 0. When the bar was built again from content merged in from
// outside, a held note goes where the merge put it, or is gone when the other side changed or
// deleted it.
using Renumbering = std::function<int(int held)>;

// Calls `follow` with the renumbering of every such change of the bar, for as long as `context`
// lives.
void FollowNoteNumbers(Main& bar, QObject* context, std::function<void(const Renumbering&)> follow);

} // namespace quillet

// SPDX-License-Identifier: GPL-3.0-or-later
#include "bar/notenumbers.h"

#include "bar/main.h"
#include "store/notekeys.h"

namespace quillet {

// Turns each of four bar signals into a function from old to new number and hands it to `follow`,
// which every connection holds as its own copy.
void FollowNoteNumbers(Main& bar, QObject* context,
                       std::function<void(const Renumbering&)> follow) {
    QObject::connect(&bar, &Main::noteDeleted, context, [follow](int deleted) {
        follow([deleted](int held) { return held == deleted ? 0 : held; });
    });
    // With 5 notes, deleting 2 maps 2 to 0, then 5 to 2. The move must be announced second, or the
    // moved note would be dropped too.
    QObject::connect(&bar, &Main::noteMoved, context, [follow](int from, int to) {
        follow([from, to](int held) { return held == from ? to : held; });
    });
    QObject::connect(&bar, &Main::allNotesDeleted, context,
                     [follow] { follow([](int) { return 0; }); });
    QObject::connect(&bar, &Main::notesRenumbered, context, [follow](const NoteRenumbering& map) {
        follow([map](int held) {
            // A number past the last one a key can name holds no note.
            const int now = map.Follow(held);
            return now > kMaxNotes ? 0 : now;
        });
    });
}

} // namespace quillet

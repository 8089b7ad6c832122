// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/lockednote.h"

#include "store/notekeys.h"
#include "store/secrets.h"

namespace quillet::test {

// Stores the verifier under kOptions and the sealed text under kNotes, both made from one password
// and filed under one NoteKey, so they match.
void SeedLockedNote(SettingsStore& store, int number, const QString& password,
                    const QString& text) {
    store.WriteValue(kOptions, NoteKey(number), MakeVerifier(password, KdfCost::Minimal()).value());
    store.WriteValue(kNotes, NoteKey(number), SealText(password, text, KdfCost::Minimal()).value());
}

} // namespace quillet::test

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace quillet {

class Main;
class TextForm;

// The steps of creating and saving a note, shared by "New" and the editor's save button.

// Builds the panels of stored notes the bar has none for yet (a store with more notes than its
// count says, or one another program wrote meanwhile), so that the next note number is free:
// a new note never takes the key of a note that is stored already.
void ShowStoredNotesBeyondPanels(Main& bar);
// False, after telling the user, when the bar already holds as many notes as keys can name.
bool HasRoomForNote(Main& bar, QWidget* parent);
// A new, empty note panel below the last one, in the plain colours, with the strip grown to
// hold it. Returns its number.
int AddNotePanel(Main& bar);

// The checks before a save; nothing is written while any of them can refuse. False after a
// refusal, with its message shown and the window left as it was.
bool PassesChecks(TextForm& form);
// The note a save writes to: the one the window holds. When that note was deleted meanwhile, or
// the key of a new note holds another note by now, a new note at the end of the bar, so nothing
// typed is lost and no other note is overwritten. 0 when there is no room for one.
int SaveTarget(TextForm& form);
// A locked note as it is stored, made before anything is written: a save whose verifier or seal
// could not be made stores nothing at all.
struct SealedNote {
    QString verifier;
    QString text;
};
// True when a save of the window locks the note.
bool LocksNote(const TextForm& form);
// The window's text sealed under its password. Nothing when the password hash could not run,
// after telling the user; the window stays open as it was.
std::optional<SealedNote> SealNote(TextForm& form);
// A save over a stored text that could not be opened goes ahead only when the user says so.
bool MayReplaceUnopenedText(TextForm& form);
// Writes note k from the window (text, reminder record or password verifier; `sealed` when
// LocksNote) and paints its panel from the store.
void StoreNote(TextForm& form, int k, const SealedNote* sealed);

} // namespace quillet

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/inifile.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace quillet {

// One note as the store holds it, whatever key it stood under: its text (sealed when locked),
// its lock (the verifier under its key in "Options"), the reminder records that name it, in
// record order, and its id (under its key in "Ids"; empty until the sync folder gave it one).
// A note is told from another by its text and lock: a sealed text carries a fresh salt, so two
// locked notes never look alike, and a changed reminder leaves the note the same note. The id
// travels with the note wherever a merge or a delete puts it.
struct StoredNote {
    QString text;
    QString lock;
    QStringList reminders;
    QString id;
};

// A store seen as its notes in number order (notes[0] is note 1) and everything else: the
// options and any section the program does not know, kept as they are.
struct StoreContent {
    QList<StoredNote> notes;
    IniData rest;
};

// Where the notes of one store stand in another: note n became note Follow(n), or is gone (0).
// A number past the old notes (the panel of a note still being written) keeps its place past
// the new ones.
struct NoteRenumbering {
    int oldCount = 0;
    int newCount = 0;
    QList<int> newNumber; // [n - 1]: the new number of old note n, 0 when it is gone
    int Follow(int n) const;
    // Every note kept its number and no note came or went.
    bool KeepsAll() const;
    static NoteRenumbering Same(int count);
};

// The notes, locks and records of a file's entries. Notes are taken in the order of their keys
// (numbers by value, then other names, file order between equals), so no stored note is left
// out; each takes the lock and the id under its key and the records whose last three characters
// name its key. An id whose note is missing is dropped. `repairs`, when given, receives what made
// the entries differ from a store the program writes itself (gaps in the note numbers, a key stored
// twice...): the reasons a file is repaired.
StoreContent Dissect(const IniEntries& entries, QStringList* repairs = nullptr);
StoreContent Dissect(const IniData& data);
// The store of `content` with notes numbered 1 to N without gaps, each note's lock and id under
// its new key and its records renamed after it, the placeholder record first.
IniData Assemble(const StoreContent& content);

// `ours` and `theirs` were both made from `base`. The merge is theirs with our changes on top:
//  - a note we deleted is deleted from theirs if they still hold it as it was;
//  - a note we added, or changed, is added; a changed note takes the place of the one it
//    replaced when they still hold that one as it was, and comes after their notes otherwise,
//    so a note both sides changed is kept twice rather than once lost;
//  - a note we left alone is taken as they hold it, with our reminder records if we changed
//    those; one they deleted or changed stays deleted or changed;
//  - an option takes the side that changed it, ours when both did, except the counts of starts
//    and running minutes, which add both sides' increments.
// `map`, when given, tells where each of our notes went.
StoreContent Merge(const StoreContent& base, const StoreContent& ours, const StoreContent& theirs,
                   NoteRenumbering* map = nullptr);

} // namespace quillet

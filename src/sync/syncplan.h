// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sync/notefile.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace quillet::sync {

// What the sync folder holds, as read: the note files by id, the ids whose file is there but
// cannot be read (those notes are left alone until it is mended), and the copies a sync tool made
// in conflicts.
struct FolderNotes {
    QHash<QString, NoteFile> files;
    QSet<QString> unreadable;
    struct Copy {
        QString name;
        NoteFile note;
    };
    QList<Copy> copies;
};

// What this machine and the folder last agreed on, note by note: id -> ContentHash.
using Agreed = QHash<QString, QString>;

// Gives every note of `notes` an id of its own before anything is written: a note without one
// takes the id of a note in the folder that holds the very same content and that this machine
// never synced (the same note brought to two machines by hand), else a new one; a second note
// under one id (a note kept twice by a merge) is split off it. True when an id changed.
bool GiveIds(QList<NoteFile>& notes, const FolderNotes& folder, const Agreed& agreed);

// One pass of the sync, worked out from the store's notes (each with its id), the folder and what
// the two last agreed on. Done in two steps, in this order, so that nothing is lost whatever step
// a crash or a full disk stops:
//  1. the store takes `notes` (when `notesChanged`) and `agreed` takes `agree`, without `forget`;
//  2. once that is on disk, `writes` go to the folder, each agreed on as it lands there, and
//     `removals` (conflict copies taken in, old tombstones) are removed.
// For a note on both sides, with A what they last agreed on:
//  - the same content on both: nothing to do;
//  - only the store changed it since A (or the folder has no file): its file is written;
//  - only the folder changed it: the store takes it;
//  - both changed it: the store takes the folder's and keeps its own as a note split off it;
//  - the folder deleted it: the store deletes it too, unless it changed it since A: then it comes
//    back.
// A note only in the folder is new to the store, unless the store deleted it after A: then its
// tombstone is written (or, when the folder changed it since, it comes back). A conflict copy is
// taken in as a note split off its note unless a note holds its content already, then removed.
struct Plan {
    QList<NoteFile> notes;
    bool notesChanged = false;
    Agreed agree;
    QSet<QString> forget;
    QList<NoteFile> writes;
    QStringList removals;
    // Notes the folder holds that the store has no room for (it shows at most 999).
    int waiting = 0;
};
Plan MakePlan(const QList<NoteFile>& notes, const FolderNotes& folder, const Agreed& agreed,
              const QDateTime& now, int maxNotes);

} // namespace quillet::sync

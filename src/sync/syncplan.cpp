// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/syncplan.h"

#include <optional>

namespace quillet::sync {

namespace {

std::optional<QString> AgreedOn(const Agreed& agreed, const QString& id) {
    const auto a = agreed.constFind(id);
    return a == agreed.cend() ? std::nullopt : std::optional(*a);
}

NoteFile Stamped(NoteFile note, const QDateTime& stamp) {
    note.stamp = stamp;
    return note;
}

NoteFile Tombstone(const QString& id, const QDateTime& stamp) {
    NoteFile t;
    t.id = id;
    t.stamp = stamp;
    t.deleted = true;
    return t;
}

// The note's content under another id.
NoteFile WithId(NoteFile note, const QString& id) {
    note.id = id;
    return note;
}

} // namespace

bool GiveIds(QList<NoteFile>& notes, const FolderNotes& folder, const Agreed& agreed) {
    // Which note keeps an id held twice: one the folder or the last agreement knows, else the
    // first.
    auto knownHere = [&folder, &agreed](const NoteFile& note) {
        const QString hash = ContentHash(note);
        const auto file = folder.files.constFind(note.id);
        return AgreedOn(agreed, note.id) == hash ||
               (file != folder.files.cend() && ContentHash(*file) == hash);
    };
    QHash<QString, qsizetype> keeper;
    for (qsizetype i = 0; i < notes.size(); ++i) {
        const QString& id = notes[i].id;
        if (!IsNoteId(id)) {
            continue;
        }
        const auto k = keeper.constFind(id);
        if (k == keeper.cend()) {
            keeper.insert(id, i);
        } else if (knownHere(notes[i]) && !knownHere(notes[*k])) {
            keeper.insert(id, i);
        }
    }
    QSet<QString> taken;
    for (auto k = keeper.cbegin(); k != keeper.cend(); ++k) {
        taken.insert(k.key());
    }
    // Files of the folder this machine never synced, by content: a note brought here by hand.
    QHash<QString, QString> strangers;
    for (auto f = folder.files.cbegin(); f != folder.files.cend(); ++f) {
        if (!f->deleted && !taken.contains(f.key()) && !agreed.contains(f.key())) {
            strangers.insert(ContentHash(*f), f.key());
        }
    }
    bool changed = false;
    for (qsizetype i = 0; i < notes.size(); ++i) {
        NoteFile& note = notes[i];
        if (IsNoteId(note.id) && keeper.value(note.id) == i) {
            continue;
        }
        QString id;
        const QString hash = ContentHash(note);
        if (const auto s = strangers.constFind(hash); s != strangers.cend()) {
            id = *s;
            strangers.erase(s);
        } else if (IsNoteId(note.id)) {
            id = SplitId(note.id, note);
        }
        if (id.isEmpty() || taken.contains(id)) {
            id = NewNoteId();
        }
        note.id = id;
        taken.insert(id);
        changed = true;
    }
    return changed;
}

Plan MakePlan(const QList<NoteFile>& notes, const FolderNotes& folder, const Agreed& agreed,
              const QDateTime& now, int maxNotes) {
    Plan plan;
    QSet<QString> known; // every id of the store, the folder and the agreement
    QSet<QString> local;
    for (const NoteFile& n : notes) {
        local.insert(n.id);
    }
    known = local;
    for (auto f = folder.files.cbegin(); f != folder.files.cend(); ++f) {
        known.insert(f.key());
    }
    for (auto a = agreed.cbegin(); a != agreed.cend(); ++a) {
        known.insert(a.key());
    }
    known.unite(folder.unreadable);

    auto agree = [&plan, &agreed](const QString& id, const QString& hash) {
        if (AgreedOn(agreed, id) != hash) {
            plan.agree.insert(id, hash);
        }
    };
    QList<NoteFile> split; // notes the store keeps beside the folder's version
    for (const NoteFile& note : notes) {
        const QString& id = note.id;
        if (folder.unreadable.contains(id)) {
            plan.notes.append(note);
            continue;
        }
        const QString mine = ContentHash(note);
        const auto base = AgreedOn(agreed, id);
        const auto file = folder.files.constFind(id);
        if (file == folder.files.cend()) {
            // New here, or its file went missing: the folder gets it (again).
            plan.notes.append(note);
            plan.writes.append(Stamped(note, now));
            continue;
        }
        const QString theirs = ContentHash(*file);
        if (file->deleted) {
            if (base == mine) {
                plan.notesChanged = true;
                agree(id, theirs);
            } else {
                // Changed here since: the edit outweighs the delete.
                plan.notes.append(note);
                plan.writes.append(Stamped(note, now));
            }
            continue;
        }
        if (theirs == mine) {
            plan.notes.append(note);
            agree(id, mine);
        } else if (base == mine) {
            plan.notes.append(WithId(*file, id));
            plan.notesChanged = true;
            agree(id, theirs);
        } else if (base == theirs) {
            plan.notes.append(note);
            plan.writes.append(Stamped(note, now));
        } else {
            // Both changed it: the folder's version keeps the note, ours is split off it.
            plan.notes.append(WithId(*file, id));
            plan.notesChanged = true;
            agree(id, theirs);
            QString other = SplitId(id, note);
            if (known.contains(other)) {
                // The same split was made before and that note has changed since: this text
                // needs a note of its own.
                other = NewNoteId();
            }
            known.insert(other);
            split.append(WithId(note, other));
        }
    }
    for (const NoteFile& note : split) {
        plan.notes.append(note);
        plan.writes.append(Stamped(note, now));
    }

    const QDateTime expiry = now.addDays(-kTombstoneDays);
    // In the order of their ids: every machine adds the same new notes in the same order.
    QStringList ids = folder.files.keys();
    ids.sort();
    for (const QString& id : ids) {
        const auto f = folder.files.constFind(id);
        if (local.contains(id)) {
            continue;
        }
        const QString theirs = ContentHash(*f);
        const auto base = AgreedOn(agreed, id);
        if (f->deleted) {
            if (f->stamp < expiry) {
                plan.removals.append(NoteFileName(id));
                if (base) {
                    plan.forget.insert(id);
                }
            } else {
                agree(id, theirs);
            }
            continue;
        }
        if (base == theirs) {
            // Deleted here since they last agreed: the folder learns it.
            plan.writes.append(Tombstone(id, now));
            continue;
        }
        if (plan.notes.size() >= maxNotes) {
            ++plan.waiting;
            continue;
        }
        plan.notes.append(WithId(*f, id));
        plan.notesChanged = true;
        agree(id, theirs);
    }

    for (auto a = agreed.cbegin(); a != agreed.cend(); ++a) {
        if (!local.contains(a.key()) && !folder.files.contains(a.key()) &&
            !folder.unreadable.contains(a.key())) {
            plan.forget.insert(a.key());
        }
    }

    // Conflict copies: their content is kept once, as a note split off the note they copy.
    QSet<QString> held;
    for (const NoteFile& n : plan.notes) {
        held.insert(ContentHash(n));
    }
    for (const FolderNotes::Copy& copy : folder.copies) {
        const NoteFile& c = copy.note;
        if (c.deleted || held.contains(ContentHash(c))) {
            plan.removals.append(copy.name);
            continue;
        }
        const QString id = SplitId(c.id, c);
        if (known.contains(id)) {
            // Taken in once already; what became of that note since is the users' doing.
            plan.removals.append(copy.name);
            continue;
        }
        if (plan.notes.size() >= maxNotes) {
            ++plan.waiting;
            continue;
        }
        known.insert(id);
        held.insert(ContentHash(c));
        // Stamped as the copy is: two machines taking in the same copy write the same file.
        plan.notes.append(WithId(c, id));
        plan.notesChanged = true;
        plan.writes.append(WithId(c, id));
        plan.removals.append(copy.name);
    }
    return plan;
}

} // namespace quillet::sync

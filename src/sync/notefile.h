// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/storecontent.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace quillet::sync {

// A note's id: 32 lowercase hexadecimal digits (128 bits), the same on every machine.
bool IsNoteId(QStringView id);
// A fresh random id.
QString NewNoteId();

// A file of the sync folder comes from another machine: nothing larger is read.
inline constexpr qint64 kMaxFileBytes = qint64(1024) * 1024;
inline constexpr int kMaxReminders = 16;
inline constexpr int kMaxReminderLength = 64;
inline constexpr int kMaxLockLength = 4096;
// How long a deleted note's tombstone stays in the folder.
inline constexpr int kTombstoneDays = 60;

// One note as its file in the sync folder holds it: what the machines exchange of a note, and
// nothing of the machine it was written on. A tombstone (`deleted`) carries only its id and stamp.
struct NoteFile {
    QString id;
    QDateTime stamp; // when it was written, in UTC
    bool deleted = false;
    QString text;          // sealed when `lock` is set
    QString lock;          // the password verifier of a locked note
    QStringList reminders; // "<date> <hh:mm:ss>" of each reminder record, without a note key
};

// What tells one version of a note from another: everything but the id and the stamp, so the same
// change made on two machines is one change. 32 hexadecimal digits.
QString ContentHash(const NoteFile& note);
// The id of the note made of `note` when it is split off the note `id` in a conflict: made from
// the two alone, so every machine that splits the same text off the same note makes the same id.
QString SplitId(const QString& id, const NoteFile& note);

// The file's bytes: a small INI file in UTF-8, one value a line.
QByteArray Encode(const NoteFile& note);
// The note in a file's bytes; nothing, with `why` set, when they are no note file this program
// can read.
std::optional<NoteFile> Decode(const QByteArray& bytes, QString* why);

// What a name in the folder is. Only names of these two forms are ever read; everything else
// (the sync tool's own files, temporary files, anything a user put there) is left alone.
struct FileName {
    enum class Kind { Other, Note, ConflictCopy };
    Kind kind = Kind::Other;
    QString id;
};
// "<id>.note" is a note's file; "<id><anything>.note" a copy a sync tool made of it in a conflict
// (Syncthing's "<id>.sync-conflict-<date>-<time>-<device>.note", Nextcloud's "<id> (conflicted
// copy ...).note").
FileName ClassifyName(const QString& name);
QString NoteFileName(const QString& id);

// A note of the store as its file holds it, and back. The reminder records lose and regain their
// note key: note numbers are each machine's own.
NoteFile FromStored(const StoredNote& note);
StoredNote ToStored(const NoteFile& note);

} // namespace quillet::sync

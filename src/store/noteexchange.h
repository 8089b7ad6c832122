// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quillet {

class SettingsStore;

// Notes as files of their own, to take them out of the program and to bring them in:
//   NNN.txt       a plain note's text in UTF-8, one "\n" for every line break and one at the
//                 end (none for an empty note);
//   NNN.locked    a locked note as it is stored, still sealed: a "Verifier=" and a "Sealed="
//                 line under "[Locked note]"; its clear text is never written anywhere;
//   NNN.reminder  the note's reminder records, one a line, each in the record's own form
//                 "<date> <hh:mm:ss>, NNN".
// NNN is the note's key.

struct ExchangeOutcome {
    bool ok = false;
    QString message;   // for the user, either way
    int firstNote = 0; // the number of the first note written or added
    int notes = 0;     // how many
};

// Writes every stored note into `folder` (made 0700 when missing; it must hold no earlier
// export). Files are 0600 and made afresh, never through a link. When a file cannot be written,
// the ones written so far are removed again.
ExchangeOutcome ExportNotes(const SettingsStore& store, const QString& folder);

// One note read from import files, checked and ready to be stored.
struct ImportedNote {
    QString source;     // the file it came from
    QString text;       // the text with "\r\n" line breaks, or the sealed text of a locked note
    QString verifier;   // empty for a plain note
    QStringList timing; // its reminder records without their note key: "<date> <hh:mm:ss>, "
};

// Reads and checks every file before anything is stored: one bad file refuses them all, with
// `problem` naming it. A folder stands for the export files in it, in the order of their names.
// A ".reminder" file goes with the ".txt" or ".locked" file of the same name among `paths`.
std::optional<QList<ImportedNote>> ReadImportFiles(const QStringList& paths, QString* problem);

// Adds `notes` after the last stored note, never over one, with their locks and reminder
// records. Refuses (storing nothing) when they would make more than 999 notes or when the
// numbers they would take are not free.
ExchangeOutcome AppendImportedNotes(SettingsStore& store, const QList<ImportedNote>& notes);

// The largest file taken as a note.
inline constexpr qint64 kMaxImportFileBytes = 1024 * 1024;

} // namespace quillet

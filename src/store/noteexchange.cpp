// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/noteexchange.h"

#include "store/notekeys.h"
#include "store/secrets.h"
#include "store/settingsstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTime>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet {

namespace {

// Turns stored notes into files of their own and reads such files back into the store. Export
// gathers each note, its lock verifier and its reminder records in memory first, and touches the
// disk once the whole set is known. Import takes two steps: ReadImportFiles expands folders, then
// parses and checks the files without seeing the store, and AppendImportedNotes gives the
// resulting notes the numbers after the stored ones. Both directions share the suffixes and line
// prefixes below, so changing one of them also changes which existing exports can be read.
const QString kTextSuffix = QStringLiteral(".txt");
const QString kLockedSuffix = QStringLiteral(".locked");
const QString kReminderSuffix = QStringLiteral(".reminder");
const QString kLockedHeader = QStringLiteral("[Locked note]");
const QString kVerifierKey = QStringLiteral("Verifier=");
const QString kSealedKey = QStringLiteral("Sealed=");

// The whole name must match, with exactly three digits: "007.txt" does, "7.txt" and "007.txt.bak"
// do not. Export uses it to refuse a folder, import to pick files out of one.
const QRegularExpression& ExportName() {
    static const QRegularExpression re(QStringLiteral("^[0-9]{3}\\.(txt|locked|reminder)$"));
    return re;
}

// Describes errno as it stands at the call, so it has to run before a close or any other call that
// may overwrite it.
QString ErrnoText() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Walks up from the folder to the nearest parent that exists, then makes the missing levels from
// the top down. On failure errno still holds mkdir's reason, and levels already made stay.
bool MakeFolders(const QString& folder) {
    QStringList missing;
    for (QString p = QDir::cleanPath(QFileInfo(folder).absoluteFilePath()); !QFileInfo::exists(p);
         p = QFileInfo(p).path()) {
        // Prepending puts parents before children: with only "/a" present, "/a/b/c" gives "/a/b",
        // then "/a/b/c".
        missing.prepend(p);
    }
    for (const QString& p : missing) {
        // Exported notes are as private as the store they come from.
        if (::mkdir(QFile::encodeName(p).constData(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
    }
    return true;
}

// A fresh file of our own: never one that is there already, never through a link.
bool WriteNewFile(int dirFd, const QString& name, const QByteArray& bytes) {
    const int fd = ::openat(dirFd, QFile::encodeName(name).constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    // Close may change errno, so the reason of a failed write is kept and put back below. When
    // only the close fails, its own errno is the one the caller sees.
    const bool written = storefile::WriteAll(fd, bytes);
    const int saved = errno;
    // Close reports what a network file system could not store.
    const bool closed = ::close(fd) == 0;
    if (!written) {
        errno = saved;
    }
    return written && closed;
}

// The counterpart of NoteTextFromFile: "a\r\nb" becomes "a\nb\n", and import takes the one added
// break off again. An empty note stays an empty file, because a lone "\n" would not tell it from
// one that got its closing break.
QString TextForFile(const QString& stored) {
    if (stored.isEmpty()) {
        return {};
    }
    QString text = stored;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text + u'\n';
}

// Every stored record, by the key of the note it names.
QHash<QString, QStringList> RecordsByNote(const SettingsStore& store) {
    QHash<QString, QStringList> records;
    // The count includes record 000, which holds no reminder, so three keys mean reading 001 and
    // 002. Without the section the count is 0 and the loop does not run.
    const int count = store.CountKeys(kTimes).value_or(0);
    for (int j = 1; j < count; ++j) {
        const QString record = store.ReadValue(kTimes, NoteKey(j));
        // A blanked record keeps its number but names no note, so it is passed over.
        if (!record.isEmpty()) {
            records[ReminderRecord::NoteKeyOf(record)].append(record);
        }
    }
    return records;
}

// One file held ready in memory; its name is relative to the export folder.
struct ExportFile {
    QString name;
    QByteArray bytes;
};

} // namespace

ExchangeOutcome ExportNotes(const SettingsStore& store, const QString& folder) {
    ExchangeOutcome out;
    // Stands for an absent key, so that a stored but empty note is still exported and only a
    // missing one is skipped.
    const QString missing = QStringLiteral("\x01missing");
    const QHash<QString, QStringList> records = RecordsByNote(store);
    QList<ExportFile> files;
    QStringList unsealed;
    // Tries each possible number instead of stopping at the first free one, so a gap in the
    // numbering does not cut the export short.
    for (int n = 1; n <= kMaxNotes; ++n) {
        const QString key = NoteKey(n);
        const QString text = store.ReadValue(kNotes, key, missing);
        if (text == missing) {
            continue;
        }
        const QString verifier = store.ReadValue(kOptions, key);
        // A verifier marks the note as locked, but its text may still be unsealed. Such a note
        // gets neither a text file nor a reminder file, and its key is reported at the end.
        if (!verifier.isEmpty() && !IsSealed(text)) {
            // A text put under a lock by hand is still clear text: it never leaves the store.
            unsealed.append(key);
            continue;
        }
        if (verifier.isEmpty()) {
            files.append({key + kTextSuffix, TextForFile(text).toUtf8()});
        } else {
            // The sealed text goes out exactly as stored, without the line break conversion of a
            // plain note. The three lines are those ParseLocked accepts.
            files.append({key + kLockedSuffix, (kLockedHeader + u'\n' + kVerifierKey + verifier +
                                                u'\n' + kSealedKey + text + u'\n')
                                                   .toUtf8()});
        }
        // Records are written whole, with the note number at their end. Import drops that number
        // and puts the new one in its place.
        if (const auto r = records.constFind(key); r != records.cend()) {
            files.append({key + kReminderSuffix, (r->join(u'\n') + u'\n').toUtf8()});
        }
        ++out.notes;
    }
    // Leaves before the folder is made, so an empty store creates nothing on disk. If the only
    // notes are unsealed ones, the run goes on, so that the final message can name them.
    if (out.notes == 0 && unsealed.isEmpty()) {
        out.ok = true;
        out.message =
            QCoreApplication::translate("quillet::NoteExchange", "There are no notes to export.");
        return out;
    }
    const QString where = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (!MakeFolders(where)) {
        // Read first: nothing said of it may change it.
        const QString error = ErrnoText();
        // Path and error go in through one arg call, so a "%2" inside the path is not taken for a
        // place marker.
        out.message = QCoreApplication::translate("quillet::NoteExchange", "%1 cannot be made: %2.")
                          .arg(where, error);
        return out;
    }
    // System adds FIFOs, sockets and broken links, and Hidden the hidden entries, so an export
    // name held by something other than an ordinary file is noticed too.
    const QStringList earlier = QDir(where).entryList(QDir::Files | QDir::System | QDir::Hidden);
    for (const QString& name : earlier) {
        if (ExportName().match(name).hasMatch()) {
            out.message =
                QCoreApplication::translate("quillet::NoteExchange",
                                            "%1 already holds exported notes (%2). Choose a new or "
                                            "empty folder; nothing was exported.")
                    .arg(where, name);
            return out;
        }
    }
    // The files are made and removed relative to this descriptor, so they all land in the same
    // directory even if the path is renamed or replaced meanwhile.
    const int dirFd =
        ::open(QFile::encodeName(where).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        const QString error = ErrnoText();
        out.message =
            QCoreApplication::translate("quillet::NoteExchange", "%1 cannot be opened: %2.")
                .arg(where, error);
        return out;
    }
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (!WriteNewFile(dirFd, files[i].name, files[i].bytes)) {
            const QString error = ErrnoText();
            out.message =
                QCoreApplication::translate("quillet::NoteExchange",
                                            "%1/%2 cannot be written: %3. Nothing was exported.")
                    .arg(where, files[i].name, error);
            // Half an export would be taken for a whole one later.
            for (qsizetype j = 0; j <= i; ++j) {
                ::unlinkat(dirFd, QFile::encodeName(files[j].name).constData(), 0);
            }
            ::close(dirFd);
            // The notes were counted while being gathered, so the count goes back to 0 when none
            // of them is left on disk.
            out.notes = 0;
            return out;
        }
    }
    ::close(dirFd);
    out.firstNote = 1;
    out.message =
        out.notes == 1
            ? QCoreApplication::translate("quillet::NoteExchange", "Exported 1 note to %1.")
                  .arg(where)
            : QCoreApplication::translate("quillet::NoteExchange", "Exported %n notes to %1.",
                                          nullptr, out.notes)
                  .arg(where);
    // A run that left notes out is not ok, although the files it wrote stay and out.notes counts
    // them.
    out.ok = unsealed.isEmpty();
    if (!unsealed.isEmpty()) {
        out.message +=
            QCoreApplication::translate("quillet::NoteExchange",
                                        " Left out: note %1, locked but never sealed; open it in "
                                        "Quillet and save it to seal it, then export again.")
                .arg(unsealed.join(QLatin1String(", ")));
    }
    return out;
}

namespace {

// An empty problem means the text is valid, even when the text is empty too; otherwise the text is
// not to be used.
struct FileText {
    QString text;
    QString problem;
};

// The file's bytes as UTF-8 text; a problem for anything that is not a small text file.
FileText ReadTextFile(const QString& path) {
    FileText r;
    // Without blocking: a FIFO or a device given by mistake must not hang the program.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        r.problem = ErrnoText();
        return r;
    }
    struct stat st {};
    // Asked of the open descriptor and not of the path, so the file checked is the one that is
    // read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        r.problem = QCoreApplication::translate("quillet::NoteExchange", "not a regular file");
        ::close(fd);
        return r;
    }
    // Refuses a large file before any of it is read. Exactly 1,048,576 bytes still pass.
    if (st.st_size > kMaxImportFileBytes) {
        r.problem = QCoreApplication::translate("quillet::NoteExchange",
                                                "larger than a note can be (1 MiB)");
        ::close(fd);
        return r;
    }
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data came, so it is simply tried again.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            r.problem = ErrnoText();
            ::close(fd);
            return r;
        }
        if (n == 0) {
            break;
        }
        bytes.append(buffer, qsizetype(n));
        // The size is checked again while reading, since a file can grow after fstat or report a
        // smaller size than it delivers. This also bounds the memory used to the limit plus one
        // buffer.
        if (bytes.size() > kMaxImportFileBytes) {
            r.problem = QCoreApplication::translate("quillet::NoteExchange",
                                                    "larger than a note can be (1 MiB)");
            ::close(fd);
            return r;
        }
    }
    ::close(fd);
    // Stateless makes a sequence cut off at the end of the file an error, instead of the start of
    // a next block that never comes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // hasError is known only after the decoding above. The null byte needs its own test because it
    // is valid UTF-8.
    if (utf8.hasError() || bytes.contains('\0')) {
        r.problem = QCoreApplication::translate("quillet::NoteExchange", "not UTF-8 text");
        return r;
    }
    // A byte order mark that comes through decoding would become the note's first character, or
    // keep "[Locked note]" from matching its line.
    if (text.startsWith(QChar(0xfeff))) {
        text.remove(0, 1);
    }
    r.text = std::move(text);
    return r;
}

// Every line break as the editor stores it; the one that ends the file's last line is not part
// of the note.
QString NoteTextFromFile(QString text) {
    // The pairs are folded first; otherwise the "\r" of each "\r\n" would become a break of its
    // own. "a\r\nb\rc\n" turns into "a\nb\nc\n", loses its last break and ends as "a\r\nb\r\nc".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    // Just one break is taken off, so blank lines at the end of a note survive an export and
    // import.
    if (text.endsWith(u'\n')) {
        text.chop(1);
    }
    text.replace(u'\n', QLatin1String("\r\n"));
    return text;
}

// Tabs and line breaks count as control characters here too, as does DEL (0x7f).
bool HasControl(const QString& s) {
    for (const QChar c : s) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            return true;
        }
    }
    return false;
}

// Splits on "\n", drops a "\r" before it and leaves out blank lines, so the parsers need not care
// about line ending style or the final break. Other blanks in a line stay, for the caller to trim
// or refuse.
QStringList Lines(const QString& text) {
    QStringList lines;
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
        if (!line.trimmed().isEmpty()) {
            lines.append(line);
        }
    }
    return lines;
}

// Takes the three lines in any order. The source stays empty for the caller to fill in, and
// problem must not be null, since each refusal writes to it.
std::optional<ImportedNote> ParseLocked(const QString& text, QString* problem) {
    ImportedNote note;
    bool header = false;
    for (const QString& line : Lines(text)) {
        // The guards let each line count once: a second header, or a second Verifier= or Sealed=
        // line after a filled one, falls through to the refusal, as does any unknown line.
        if (line.trimmed() == kLockedHeader && !header) {
            header = true;
        } else if (line.startsWith(kVerifierKey) && note.verifier.isEmpty()) {
            note.verifier = line.mid(kVerifierKey.size()).trimmed();
        } else if (line.startsWith(kSealedKey) && note.text.isEmpty()) {
            note.text = line.mid(kSealedKey.size()).trimmed();
        } else {
            *problem = QCoreApplication::translate("quillet::NoteExchange",
                                                   "not a locked note (\"%1\" is out of place)")
                           .arg(line);
            return std::nullopt;
        }
    }
    // Runs after all lines are read, because their order is free. A missing header is reported
    // with the same message as an unusable verifier.
    if (!header || !IsUsableVerifier(note.verifier)) {
        *problem = QCoreApplication::translate("quillet::NoteExchange",
                                               "not a locked note (no usable Verifier= line)");
        return std::nullopt;
    }
    if (!IsUsableSeal(note.text)) {
        *problem = QCoreApplication::translate("quillet::NoteExchange",
                                               "not a locked note (no usable Sealed= line)");
        return std::nullopt;
    }
    return note;
}

// "<date> <hh:mm:ss>, NNN" with a real time of day; the date is kept as it was written, for the
// reminder timer reads it with the same rules as the ones the editor wrote.
std::optional<QStringList> ParseReminders(const QString& text, QString* problem) {
    // The pattern fixes only the shape, so it would pass "25:00:00"; the QTime test below refuses
    // that. The date may be any text that starts with a non-blank.
    static const QRegularExpression record(
        QStringLiteral("^(\\S.*) ([0-9]{2}:[0-9]{2}:[0-9]{2}), [0-9]{3}$"));
    QStringList timing;
    for (const QString& line : Lines(text)) {
        const auto m = record.match(line.trimmed());
        // The untrimmed line is searched for control characters, so a tab at its end is refused
        // although trimming would have removed it.
        if (!m.hasMatch() || HasControl(line) ||
            !QTime::fromString(m.captured(2), QStringLiteral("hh:mm:ss")).isValid()) {
            *problem = QCoreApplication::translate(
                           "quillet::NoteExchange",
                           "\"%1\" is not a reminder record (<date> <hh:mm:ss>, NNN)")
                           .arg(line);
            return std::nullopt;
        }
        const QString whole = line.trimmed();
        // Cuts off the note number: "24.12.1999 18:30:00, 003" has 24 characters and keeps the
        // first 21, up to and including the blank after the comma. The number itself is not
        // compared with the file's name.
        timing.append(whole.left(whole.size() - 3));
    }
    return timing;
}

// The path without its last suffix: a note file and its reminder file share it.
QString Stem(const QString& absolute) {
    const qsizetype dot = absolute.lastIndexOf(u'.');
    const qsizetype slash = absolute.lastIndexOf(u'/');
    // A dot counts only after the last slash: "/a/003.txt" gives "/a/003", while "/a.d/notes"
    // stays whole.
    return dot > slash ? absolute.left(dot) : absolute;
}

// Makes each path absolute and clean, which lets stems be compared later however the files were
// given. A file named directly is kept whatever its name; the export pattern applies only inside
// folders.
std::optional<QStringList> ExpandFolders(const QStringList& paths, QString* problem) {
    QStringList files;
    for (const QString& path : paths) {
        const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        // A path that does not exist is no folder either, so it goes on as a file, and
        // ReadTextFile reports why it cannot be opened.
        if (!QFileInfo(absolute).isDir()) {
            files.append(absolute);
            continue;
        }
        QStringList inside;
        for (const QString& name : QDir(absolute).entryList(QDir::Files, QDir::Name)) {
            if (ExportName().match(name).hasMatch()) {
                inside.append(absolute + u'/' + name);
            }
        }
        // A given folder that adds nothing is an error, so a wrong choice does not pass unnoticed
        // beside other valid paths.
        if (inside.isEmpty()) {
            *problem =
                QCoreApplication::translate("quillet::NoteExchange",
                                            "%1: holds no exported notes (NNN.txt, NNN.locked)")
                    .arg(absolute);
            return std::nullopt;
        }
        files += inside;
    }
    return files;
}

} // namespace

std::optional<QList<ImportedNote>> ReadImportFiles(const QStringList& paths, QString* problem) {
    const auto files = ExpandFolders(paths, problem);
    if (!files) {
        return std::nullopt;
    }
    QList<ImportedNote> notes;
    // Reminders wait here until all notes are read, as their file may come first: by name,
    // "003.reminder" sorts after "003.locked" but before "003.txt".
    QHash<QString, QStringList> timings; // by stem
    // The path behind each stem, needed only to name the file in a message.
    QHash<QString, QString> reminderFiles;
    for (const QString& path : *files) {
        const FileText file = ReadTextFile(path);
        if (!file.problem.isEmpty()) {
            *problem = QStringLiteral("%1: %2").arg(path, file.problem);
            return std::nullopt;
        }
        QString why;
        if (path.endsWith(kReminderSuffix)) {
            const auto timing = ParseReminders(file.text, &why);
            if (!timing) {
                *problem = QStringLiteral("%1: %2").arg(path, why);
                return std::nullopt;
            }
            timings[Stem(path)] += *timing;
            reminderFiles.insert(Stem(path), path);
        } else if (path.endsWith(kLockedSuffix)) {
            auto note = ParseLocked(file.text, &why);
            if (!note) {
                *problem = QStringLiteral("%1: %2").arg(path, why);
                return std::nullopt;
            }
            note->source = path;
            notes.append(std::move(*note));
        } else {
            // Any other suffix, or none, is read as a plain note.
            ImportedNote note;
            note.source = path;
            note.text = NoteTextFromFile(file.text);
            notes.append(std::move(note));
        }
    }
    for (auto r = reminderFiles.cbegin(); r != reminderFiles.cend(); ++r) {
        // The pointers stay valid because the list of notes does not change in this loop.
        QList<ImportedNote*> owners;
        for (ImportedNote& note : notes) {
            if (Stem(note.source) == r.key()) {
                owners.append(&note);
            }
        }
        // Exactly one note must share the stem. With both "003.txt" and "003.locked" given,
        // "003.reminder" could belong to either, so the import is refused.
        if (owners.size() != 1) {
            *problem = owners.isEmpty() ? QCoreApplication::translate(
                                              "quillet::NoteExchange",
                                              "%1: no note file of the same name (.txt or .locked) "
                                              "is among those given")
                                              .arg(r.value())
                                        : QCoreApplication::translate(
                                              "quillet::NoteExchange",
                                              "%1: belongs to more than one note file of the same "
                                              "name")
                                              .arg(r.value());
            return std::nullopt;
        }
        owners.front()->timing = timings.value(r.key());
    }
    // Reached only with an empty list of paths: an unsuitable folder and a reminder file without
    // its note were refused above.
    if (notes.isEmpty()) {
        *problem = QCoreApplication::translate("quillet::NoteExchange", "no note files were given");
        return std::nullopt;
    }
    return notes;
}

ExchangeOutcome AppendImportedNotes(SettingsStore& store, const QList<ImportedNote>& notes) {
    ExchangeOutcome out;
    // The count serves as the highest number, which holds while notes are numbered from 1 without
    // gaps. With 5 stored and 2 to add, the new ones become 006 and 007.
    const int stored = store.CountKeys(kNotes).value_or(0);
    const int first = stored + 1;
    const int last = stored + int(notes.size());
    if (last > kMaxNotes) {
        out.message =
            QCoreApplication::translate("quillet::NoteExchange",
                                        "Quillet keeps at most 999 notes; it holds %1, and %2 "
                                        "more would make %3. Nothing was imported.")
                .arg(stored)
                .arg(notes.size())
                .arg(last);
        return out;
    }
    const QString missing = QStringLiteral("\x01missing");
    for (int k = first; k <= last; ++k) {
        // Catches numbering where the count misleads: with only 001 and 003 stored, the count is 2
        // and 003 would be overwritten. The marker makes an empty stored note count as taken too.
        if (store.ReadValue(kNotes, NoteKey(k), missing) != missing) {
            out.message =
                QCoreApplication::translate("quillet::NoteExchange",
                                            "The stored notes are not numbered 1 to %1 (note %2 "
                                            "is stored too), so new ones have no free number. "
                                            "Nothing was imported.")
                    .arg(stored)
                    .arg(NoteKey(k));
            return out;
        }
    }
    // Nothing can refuse from here on: all of it is stored, in one commit by the caller.
    auto records = store.CountKeys(kTimes);
    if (!records) {
        // Record 000 is a placeholder that reminders never use. Once it exists, the number of keys
        // is also the next free record number.
        store.WriteValue(kTimes, NoteKey(0), QString());
        records = 1;
    }
    // Records left naming a number no note has would fire for the new note taking it.
    for (int j = 1; j < *records; ++j) {
        const QString record = store.ReadValue(kTimes, NoteKey(j));
        const QString key = ReminderRecord::NoteKeyOf(record);
        // Keys are three digits with leading zeros, so comparing them as strings gives the order
        // of their numbers.
        if (!record.isEmpty() && key >= NoteKey(first) && key <= NoteKey(last)) {
            // Blanked and not deleted, because a removed key would lower the count and leave a
            // gap, and the count is what gives the next free number. This has to come before the
            // new records are written, or it would blank those as well.
            store.WriteValue(kTimes, NoteKey(j), QString());
        }
    }
    int k = first;
    for (const ImportedNote& note : notes) {
        const QString key = NoteKey(k);
        if (note.verifier.isEmpty()) {
            // A verifier left under this number would make the plain note look locked, and an
            // export would then leave it out as unsealed.
            store.DeleteKey(kOptions, key);
        } else {
            store.WriteValue(kOptions, key, note.verifier);
        }
        store.WriteValue(kNotes, key, note.text);
        for (const QString& timing : note.timing) {
            // Joins the cut record to its new note: "24.12.1999 18:30:00, " and "006" make a whole
            // record again. The record's own number comes from the running count and has nothing
            // to do with the note's.
            store.WriteValue(kTimes, NoteKey(*records), timing + key);
            *records += 1;
        }
        ++k;
    }
    out.ok = true;
    out.firstNote = first;
    out.notes = int(notes.size());
    out.message =
        notes.size() == 1
            ? QCoreApplication::translate("quillet::NoteExchange", "Imported 1 note as note %1.")
                  .arg(first)
            : QCoreApplication::translate("quillet::NoteExchange",
                                          "Imported %n notes as notes %1 to %2.", nullptr,
                                          out.notes)
                  .arg(first)
                  .arg(last);
    return out;
}

} // namespace quillet

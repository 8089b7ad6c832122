// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/inifile.h"
#include "store/storefile.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace quillet {

// The journal beside the store: "<store>.journal", the changes committed since the INI file was
// last written, so that a small change costs a write of its own size, not of the whole file.
//
// Why: with a store of megabytes, rewriting the whole file for every command (and every minute,
// for the running-time counter) blocks the bar for a quarter of a second each time and writes
// hundreds of megabytes an hour. The journal takes each commit as one appended record, flushed
// to the disk before the command is done; the INI file is written whole again ("folded") only
// when the journal has grown to the size of the file, when content from outside was merged in,
// and when the program ends, which then removes the journal. After a clean end the INI file is
// the whole truth again, and a store of less than kJournalFromBytes never has a journal at all.
//
// The file is text, one record after another. Each record is a line "@<length> <checksum>"
// followed by <length> bytes of lines:
//   base <hash>                    first record: the hash of the INI file the records apply to
//   set<TAB>section<TAB>key<TAB>value   the value as the INI file writes it (quoted when needed)
//   del<TAB>section<TAB>key
//   drop<TAB>section
//   fold <hash>                    the records were written into the INI file of that hash
// The checksum (BLAKE2b, 128 bits) covers the record's lines: a record cut short by a kill, or
// one the disk never finished, fails it, and it and everything after it are ignored. A record
// therefore holds one commit wholly or not at all.
//
// Readers take the INI file and apply the records only when the base names that very file. A
// file another program wrote (a hand edit, a restored copy, a sync tool) has another hash, so
// a stale journal never undoes it: when the journal records the INI file it was folded into, it
// is simply done; otherwise its changes are kept in an "unsaved" copy of the store beside it
// and the user is told, and the INI file is taken as it is. While the program runs, a change
// from outside is merged against the INI file as the program last wrote it, with the journal's
// changes on the program's side, and folded at once.
inline constexpr qint64 kJournalFromBytes = 64 * 1024;

struct JournalOp {
    enum class Kind { Set, Delete, DropSection };
    Kind kind = Kind::Set;
    QString section;
    QString key;
    QString value;
};

// What a journal file holds.
struct JournalContent {
    // False when not even the base record is whole: there is nothing to apply.
    bool valid = false;
    QByteArray base;
    // Every whole record's changes, in order.
    QList<JournalOp> ops;
    // Hashes of INI files these records were folded into.
    QList<QByteArray> folds;
    // Where the last whole record ends.
    qint64 wholeBytes = 0;
};

namespace journal {

QString NameFor(const QString& storeName);
QByteArray BaseRecord(const QByteArray& hash);
QByteArray FoldRecord(const QByteArray& hash);
// What changed in a store since some moment: each key written or deleted since, with what it
// held then (nothing: it was not there), and the sections dropped since.
struct Changes {
    QHash<QString, QHash<QString, std::optional<QString>>> keys;
    QSet<QString> dropped;
    bool isEmpty() const { return keys.isEmpty() && dropped.isEmpty(); }
};
// One record that turns the store as it was before `changes` into `now`; empty when they hold
// the same. It costs in proportion to the changes, not to the store.
QByteArray ChangesRecord(const Changes& changes, const IniData& now);
JournalContent Parse(const QByteArray& bytes);
void Apply(const QList<JournalOp>& ops, IniData& data);

// The store as its files hold it: the INI file's bytes and, when the journal's base names that
// file, the journal's changes applied. Nothing when the INI text cannot be read.
std::optional<IniData> ReadStore(const QByteArray& ini, const QByteArray& journalBytes,
                                 IniParseError* error = nullptr);

} // namespace journal

// The open journal of a running store.
class JournalFile final {
public:
    JournalFile() = default;
    ~JournalFile();
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    const QByteArray& Base() const { return base_; }
    qint64 Size() const { return size_; }
    // Holds changes not yet in the INI file.
    bool HasChanges() const { return changes_; }

    // Makes the journal empty but for its base record, on disk, creating the file if needed.
    bool Start(const storefile::Folder& folder, const QString& name, const QByteArray& base,
               QString* reason);
    // Goes on with a journal read at load: appends land after its last whole record.
    bool Resume(const storefile::Folder& folder, const QString& name, const JournalContent& read);
    // Appends a record and flushes it to the disk. On failure the journal is as it was.
    bool Append(const QByteArray& record, bool changes, QString* reason);
    // The entry under the journal's name is still the file this holds, as long as it was left.
    bool StillOurs(const storefile::Folder& folder, const QString& name) const;
    // Removes the file and closes it.
    void Remove(const storefile::Folder& folder, const QString& name);
    void Close();

private:
    int fd_ = -1;
    quint64 inode_ = 0;
    qint64 size_ = 0;
    QByteArray base_;
    bool changes_ = false;
};

} // namespace quillet

// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/storejournal.h"

#include <QFile>

#include <sodium.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet {

namespace {

// Records changes to an ini store as framed, checksummed text records in a journal, and replays
// them over the store's data when it is read. The free functions turn changes into record bytes
// and back, while JournalFile puts such bytes on disk and syncs them. The first record names the
// hash of the store file the journal belongs to, and ReadStore ignores a journal whose hash does
// not match. Start or Resume must succeed before Append; the handle, inode and size they note are
// what later calls check the named file against.
constexpr size_t kChecksumBytes = 16;

// Unkeyed BLAKE2b from libsodium, written as 32 lowercase hex digits, so it holds no space or
// newline that would upset the header Parse splits.
QByteArray Checksum(const char* data, qsizetype size) {
    unsigned char out[kChecksumBytes];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(data), quint64(size),
                       nullptr, 0);
    return QByteArray(reinterpret_cast<const char*>(out), sizeof out).toHex();
}

// The header gives the payload's length in bytes and its checksum. The 8-byte payload "del", tab,
// "a", tab, "b", newline gets "@8 ", 32 hex digits and a newline in front: 36 bytes of header, 44
// in all.
QByteArray Framed(const QByteArray& payload) {
    return '@' + QByteArray::number(payload.size()) + ' ' +
           Checksum(payload.constData(), payload.size()) + '\n' + payload;
}

// ReadOps finds the fields by their tabs and takes section and key as they stand; only the value
// is decoded. The order of the fields here must match the one it reads.
void AppendSet(QByteArray& out, const QString& section, const QString& key, const QString& value) {
    out += "set\t";
    IniFile::AppendName(out, section);
    out += '\t';
    IniFile::AppendName(out, key);
    out += '\t';
    IniFile::AppendValue(out, value);
    out += '\n';
}

void AppendDelete(QByteArray& out, const QString& section, const QString& key) {
    out += "del\t";
    IniFile::AppendName(out, section);
    out += '\t';
    IniFile::AppendName(out, key);
    out += '\n';
}

bool SameText(const QString& a, const QString& b) {
    // Values the program did not touch share their text with the committed copy.
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

// The changes of one record's lines; nothing when a line is not one of ours.
std::optional<QList<JournalOp>> ReadOps(QByteArrayView payload, JournalContent& into) {
    // Base and fold lines go straight into `into`, the rest into the returned list. After a bad
    // line `into` may be half filled, which is why Parse hands in a scratch record and discards it
    // on failure.
    QList<JournalOp> ops;
    qsizetype pos = 0;
    while (pos < payload.size()) {
        qsizetype eol = payload.indexOf('\n', pos);
        if (eol < 0) {
            return std::nullopt;
        }
        const QByteArrayView line = payload.sliced(pos, eol - pos);
        pos = eol + 1;
        if (line.startsWith("base ")) {
            into.base = QByteArray::fromHex(line.sliced(5).toByteArray());
            continue;
        }
        if (line.startsWith("fold ")) {
            into.folds.append(QByteArray::fromHex(line.sliced(5).toByteArray()));
            continue;
        }
        const QString text = QString::fromUtf8(line);
        const QStringView view(text);
        const qsizetype t1 = text.indexOf(u'\t');
        if (t1 < 0) {
            return std::nullopt;
        }
        // The kind decides how many tabs are needed: one for "drop", two for "del", three for
        // "set". The last field runs to the end of the line. An unknown kind fails the whole
        // record, not just its line.
        const QStringView kind = view.left(t1);
        JournalOp op;
        if (kind == u"drop") {
            op.kind = JournalOp::Kind::DropSection;
            op.section = view.mid(t1 + 1).toString();
        } else {
            const qsizetype t2 = text.indexOf(u'\t', t1 + 1);
            if (t2 < 0) {
                return std::nullopt;
            }
            op.section = view.mid(t1 + 1, t2 - t1 - 1).toString();
            if (kind == u"del") {
                op.kind = JournalOp::Kind::Delete;
                op.key = view.mid(t2 + 1).toString();
            } else if (kind == u"set") {
                // A value never holds a tab unquoted, so whatever follows the third tab is it.
                const qsizetype t3 = text.indexOf(u'\t', t2 + 1);
                if (t3 < 0) {
                    return std::nullopt;
                }
                op.kind = JournalOp::Kind::Set;
                op.key = view.mid(t2 + 1, t3 - t2 - 1).toString();
                auto value = IniFile::DecodeValue(view.mid(t3 + 1));
                if (!value) {
                    return std::nullopt;
                }
                op.value = std::move(*value);
            } else {
                return std::nullopt;
            }
        }
        ops.append(std::move(op));
    }
    return ops;
}

} // namespace

namespace journal {

QString NameFor(const QString& storeName) {
    return storeName + QLatin1String(".journal");
}

QByteArray BaseRecord(const QByteArray& hash) {
    return Framed("base " + hash.toHex() + '\n');
}

QByteArray FoldRecord(const QByteArray& hash) {
    return Framed("fold " + hash.toHex() + '\n');
}

// `changes.keys` holds the earlier value of each touched key, or nothing if it had none; `now`
// holds the present one. Comparing the two gives a set, a delete or no line at all. The result is
// empty when no line is left to write, so there may be nothing to append.
QByteArray ChangesRecord(const Changes& changes, const IniData& now) {
    QByteArray payload;
    // A dropped section goes first and comes back whole if it was written again since.
    for (const QString& section : changes.dropped) {
        payload += "drop\t";
        IniFile::AppendName(payload, section);
        payload += '\n';
        // Replay empties the section at the drop line, so every key it holds now must follow as a
        // set, touched or not.
        const auto s = now.constFind(section);
        if (s != now.cend()) {
            for (auto k = s->cbegin(); k != s->cend(); ++k) {
                AppendSet(payload, section, k.key(), k.value());
            }
        }
    }
    for (auto c = changes.keys.cbegin(); c != changes.keys.cend(); ++c) {
        // The first loop has already written this section in full.
        if (changes.dropped.contains(c.key())) {
            continue;
        }
        const auto s = now.constFind(c.key());
        for (auto k = c->cbegin(); k != c->cend(); ++k) {
            std::optional<QString> value;
            if (s != now.cend()) {
                if (const auto v = s->constFind(k.key()); v != s->cend()) {
                    value = *v;
                }
            }
            // Unchanged means absent both times, or present both times with equal text. A key that
            // went from "1" to "2" and back gives no line; one that had "1" and is now gone gives
            // a delete.
            if (value.has_value() == k->has_value() && (!value || SameText(*value, **k))) {
                continue; // changed and changed back
            }
            if (value) {
                AppendSet(payload, c.key(), k.key(), *value);
            } else {
                AppendDelete(payload, c.key(), k.key());
            }
        }
    }
    return payload.isEmpty() ? QByteArray() : Framed(payload);
}

// Takes records from the start until one is torn, damaged or unreadable, and ignores everything
// from there on, even if whole records follow. `wholeBytes` ends up just past the last good
// record, where Resume cuts the file and appending goes on.
JournalContent Parse(const QByteArray& bytes) {
    JournalContent content;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        const qsizetype eol = bytes.indexOf('\n', pos);
        if (eol < 0 || bytes[pos] != '@') {
            break;
        }
        const QList<QByteArray> head = bytes.mid(pos + 1, eol - pos - 1).split(' ');
        bool ok = false;
        // A header without exactly two fields leaves `ok` false, so the test below stops before it
        // touches head[1].
        const qsizetype length = head.size() == 2 ? head[0].toLongLong(&ok) : 0;
        const qsizetype start = eol + 1;
        // The length is checked against what is left before the checksum reads that many bytes:
        // with 100 bytes in all and a payload starting at 40, a length of 70 exceeds the remaining
        // 60 and ends the reading.
        if (!ok || length <= 0 || length > bytes.size() - start ||
            head[1] != Checksum(bytes.constData() + start, length)) {
            break;
        }
        JournalContent record;
        const auto ops = ReadOps(QByteArrayView(bytes).sliced(start, length), record);
        // The first record must carry a base, or the journal is not valid at all. A base in a
        // later record is not taken over.
        if (!ops || (!content.valid && record.base.isEmpty())) {
            break;
        }
        if (!content.valid) {
            content.valid = true;
            content.base = record.base;
        }
        content.ops.append(*ops);
        content.folds.append(record.folds);
        content.wholeBytes = start + length;
        pos = content.wholeBytes;
    }
    return content;
}

// Order matters: a set after a drop of the same section must survive it. Deleting or dropping what
// is not there does nothing.
void Apply(const QList<JournalOp>& ops, IniData& data) {
    for (const JournalOp& op : ops) {
        switch (op.kind) {
        case JournalOp::Kind::Set:
            data[op.section].insert(op.key, op.value);
            break;
        case JournalOp::Kind::Delete: {
            const auto s = data.find(op.section);
            if (s != data.end()) {
                s->remove(op.key);
                // Keeps the rule of ReadStore that a section without keys is not in the data.
                if (s->isEmpty()) {
                    data.erase(s);
                }
            }
            break;
        }
        case JournalOp::Kind::DropSection:
            data.remove(op.section);
            break;
        }
    }
}

std::optional<IniData> ReadStore(const QByteArray& ini, const QByteArray& journalBytes,
                                 IniParseError* error) {
    auto data = IniFile::Parse(ini, error);
    if (!data) {
        return std::nullopt;
    }
    // Sections without keys are no part of the store.
    for (auto s = data->begin(); s != data->end();) {
        s = s->isEmpty() ? data->erase(s) : std::next(s);
    }
    if (!journalBytes.isEmpty()) {
        const JournalContent content = Parse(journalBytes);
        // The changes were made against one exact store file. If its bytes have since been
        // replaced, replaying them could undo newer values, so the store is returned as it stands.
        if (content.valid && content.base == storefile::Hash(ini)) {
            Apply(content.ops, *data);
        }
    }
    return data;
}

} // namespace journal

JournalFile::~JournalFile() {
    Close();
}

void JournalFile::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = -1;
    inode_ = 0;
    size_ = 0;
    base_.clear();
    changes_ = false;
}

namespace {

// Reads errno, so it has to run before any close or other call that may change it.
QString Why(const char* what) {
    return QStringLiteral("cannot write the journal (%1): %2")
        .arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

// The journal's file, never through a link, never anything but a regular file of the user's.
int OpenJournal(const storefile::Folder& folder, const QByteArray& name, bool* created) {
    *created = false;
    // Exclusive creation comes first because its result tells a new file from an existing one;
    // only EEXIST leads on to the second open.
    int fd = ::openat(folder.fd(), name.constData(),
                      O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        *created = true;
        return fd;
    }
    if (errno != EEXIST) {
        return -1;
    }
    // O_NONBLOCK keeps the open from waiting on a special file. The checks that follow look at the
    // opened descriptor, not the name, so they hold for the very file that will be written.
    fd = ::openat(folder.fd(), name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        // Set after the close, since a file that merely fails the type or owner test leaves no
        // errno of its own for Why to report.
        errno = EINVAL;
        return -1;
    }
    return fd;
}

} // namespace

// Empties the journal and begins it anew with a base record. All earlier records are lost, so the
// store file with the hash `base` must already hold whatever they recorded.
bool JournalFile::Start(const storefile::Folder& folder, const QString& name,
                        const QByteArray& base, QString* reason) {
    const QByteArray encoded = QFile::encodeName(name);
    // A handle whose name now leads to another file, or whose size has changed, is given up, and
    // the journal is opened again by name.
    if (fd_ >= 0 && !StillOurs(folder, name)) {
        Close();
    }
    bool created = false;
    const int fd = fd_ >= 0 ? fd_ : OpenJournal(folder, encoded, &created);
    if (fd < 0) {
        *reason = Why("open");
        return false;
    }
    const QByteArray record = journal::BaseRecord(base);
    if (::ftruncate(fd, 0) != 0 || !storefile::WriteAll(fd, record, 0) || ::fdatasync(fd) != 0) {
        *reason = Why("start");
        // A reused descriptor is closed by Close() below; closing it here as well would close it
        // twice.
        if (fd != fd_) {
            ::close(fd);
        }
        Close();
        return false;
    }
    if (created) {
        // A new name in the folder reaches the disk only with the folder.
        ::fsync(folder.fd());
    }
    struct stat st {};
    ::fstat(fd, &st);
    fd_ = fd;
    inode_ = quint64(st.st_ino);
    size_ = record.size();
    base_ = base;
    changes_ = false;
    return true;
}

// Goes on with an existing journal; `read` must be what Parse made of this same file. A file
// shorter than `wholeBytes` cannot be that one and is refused. With 120 whole bytes in a file of
// 150, the last 30 are cut off.
bool JournalFile::Resume(const storefile::Folder& folder, const QString& name,
                         const JournalContent& read) {
    Close();
    bool created = false;
    const int fd = OpenJournal(folder, QFile::encodeName(name), &created);
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    // A torn record at the end is cut off before anything is added after it.
    if (created || ::fstat(fd, &st) != 0 || st.st_size < read.wholeBytes ||
        (st.st_size > read.wholeBytes &&
         (::ftruncate(fd, off_t(read.wholeBytes)) != 0 || ::fdatasync(fd) != 0))) {
        ::close(fd);
        // There was nothing to resume, so the empty file just made is taken away again.
        if (created) {
            ::unlinkat(folder.fd(), QFile::encodeName(name).constData(), 0);
        }
        return false;
    }
    fd_ = fd;
    inode_ = quint64(st.st_ino);
    size_ = read.wholeBytes;
    base_ = read.base;
    // Base and fold records alone do not count as changes.
    changes_ = !read.ops.isEmpty();
    return true;
}

bool JournalFile::Append(const QByteArray& record, bool changes, QString* reason) {
    if (fd_ < 0) {
        *reason = QStringLiteral("the journal is not open");
        return false;
    }
    // Writes at `size_`, not at the descriptor's position, and moves `size_` on only once the data
    // is synced. With 120 bytes held, a 44-byte record makes it 164; after a failure it stays 120
    // and the next record starts there again.
    if (!storefile::WriteAll(fd_, record, size_) || ::fdatasync(fd_) != 0) {
        *reason = Why("append");
        // What did get written is no whole record; it goes, so the next one follows the last.
        if (::ftruncate(fd_, off_t(size_)) == 0) {
            ::fdatasync(fd_);
        }
        return false;
    }
    size_ += record.size();
    changes_ = changes_ || changes;
    return true;
}

// False once the name is missing, is a link or leads to another inode, or when the size differs
// from what was written here, as after an append by another process.
bool JournalFile::StillOurs(const storefile::Folder& folder, const QString& name) const {
    const auto st = storefile::Stat(folder, name);
    return fd_ >= 0 && st && S_ISREG(st->st_mode) && quint64(st->st_ino) == inode_ &&
           qint64(st->st_size) == size_;
}

// With no journal open there is no inode to compare, so a regular file under the name is removed
// whoever made it. The handle is closed in every case, even when nothing was removed.
void JournalFile::Remove(const storefile::Folder& folder, const QString& name) {
    if (folder.IsOpen()) {
        const auto st = storefile::Stat(folder, name);
        // Only a file of ours: whatever else stands there is left alone.
        if (st && S_ISREG(st->st_mode) && (fd_ < 0 || quint64(st->st_ino) == inode_)) {
            ::unlinkat(folder.fd(), QFile::encodeName(name).constData(), 0);
        }
    }
    Close();
}

} // namespace quillet

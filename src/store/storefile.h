// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

#include <sys/stat.h>

namespace quillet::storefile {

// Far above any real store (a thousand notes of a thousand characters each are a few MiB), and
// low enough that reading a planted file cannot exhaust memory.
inline constexpr qint64 kMaxBytes = qint64(256) * 1024 * 1024;
inline constexpr int kDailyCopiesKept = 7;

// What tells one file on disk from another without reading it, and the hash of what it held.
struct Identity {
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 mtimeNs = 0;
    QByteArray hash;
    // When it was taken (real time, as file times are): a file changed again within the same
    // tick of its file system's clock keeps its time, so near this moment only the hash tells.
    qint64 takenNs = 0;

    static Identity Of(const struct stat& st, QByteArray hash);
    bool SameEntry(const struct stat& st) const;
    // The time stamps cannot tell a later write from this one: compare hashes.
    bool TooRecent(const struct stat& st) const;
};

// Writes all of `bytes` to `fd`, at its position or, given `at`, at that offset; false on an
// error (EINTR is retried).
bool WriteAll(int fd, const QByteArray& bytes, std::optional<qint64> at = std::nullopt);
QByteArray Hash(const QByteArray& bytes);
qint64 NowNs();

// The folder of the store. It must be a real folder (not a link) owned by the user and open to
// nobody else; it is opened once, and everything in it is reached through that handle, so a
// folder swapped for another later is never written to.
class Folder final {
public:
    Folder() = default;
    ~Folder();
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    Folder(Folder&& other) noexcept;
    Folder& operator=(Folder&& other) noexcept;

    // Opens `path`, making it (and missing folders above it) when `create`. Open() is false when
    // the folder is missing or cannot be made; Refusal() then says why it must not be used, if
    // that is the reason.
    static Folder Open(const QString& path, bool create);
    bool IsOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    QString Refusal() const { return refusal_; }
    QString Failure() const { return failure_; }

private:
    int fd_ = -1;
    QString refusal_;
    QString failure_;
};

// The entry `name` in the folder, not followed if it is a link; nothing when it is missing.
std::optional<struct stat> Stat(const Folder& folder, const QString& name);

struct ReadResult {
    enum class Status { Ok, Missing, Refused, Failed };
    Status status = Status::Missing;
    QByteArray bytes;
    Identity identity;
    // Why it was refused (not a regular file, too large) or could not be read.
    QString why;
};
// Reads a regular file of at most `maxBytes` without following a link, without blocking on a
// named pipe and without opening anything that is not a regular file. With Hashing::Later the
// identity comes without its hash, for the caller to take from the bytes.
enum class Hashing { Now, Later };
ReadResult Read(const Folder& folder, const QString& name, qint64 maxBytes = kMaxBytes,
                Hashing hashing = Hashing::Now);
// The names in the folder, read through its handle.
QStringList Entries(const Folder& folder);

// Writes `bytes` to a fresh temporary file created exclusively (never through a link, never over
// anything), flushes it to the disk and renames it over `name`. `written` is the new file;
// `hash`, when given, is Hash(bytes), known already.
bool Replace(const Folder& folder, const QString& name, const QByteArray& bytes, Identity* written,
             QString* reason, const QByteArray& hash = {});

// Moves the entry `name`, whatever it is, to "<name><suffix>" (with "-2", "-3"... when taken),
// never over another entry. The new name, or nothing.
std::optional<QString> MoveAside(const Folder& folder, const QString& name, const QString& suffix);
// Writes `bytes` as a new file "<name><suffix>" (with "-2"... when taken), private to the user.
std::optional<QString> KeepCopy(const Folder& folder, const QString& name, const QString& suffix,
                                const QByteArray& bytes);

// Daily copies: "<name>.backup-yyyy-MM-dd". True when one for `day` exists or was made; the
// oldest beyond kDailyCopiesKept are removed.
bool KeepDailyCopy(const Folder& folder, const QString& name, const QDate& day,
                   const QByteArray& bytes);
bool HasDailyCopy(const Folder& folder, const QString& name, const QDate& day);
// Their names, newest first.
QStringList DailyCopies(const Folder& folder, const QString& name);

// Temporary files a killed run left behind, older than a minute.
void RemoveStaleTemporaries(const Folder& folder, const QString& name);

} // namespace quillet::storefile

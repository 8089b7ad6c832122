// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/storefile.h"

#include "store/largepages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <sodium.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace quillet::storefile {

namespace {

// Reads errno as it stands, so it has to run straight after the call that failed: a close or
// unlink in between may put another reason there.
QString ErrnoText() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

QByteArray Encoded(const QString& name) {
    return QFile::encodeName(name);
}

// Seconds and nanoseconds become one whole number, so 2 s and 5 ns give 2000000005 and times
// compare and subtract exactly. The seconds are widened before the multiplication, which a 32-bit
// type could not hold.
qint64 MtimeNs(const struct stat& st) {
    return qint64(st.st_mtim.tv_sec) * 1000000000 + qint64(st.st_mtim.tv_nsec);
}

// File systems stamp times from a coarse clock, some only to the second or two.
constexpr qint64 kStampResolutionNs = qint64(2) * 1000000000;

// CreateTemporary makes names with this prefix and RemoveStaleTemporaries finds leftovers by it,
// so both have to take it from here. "a.ini" gives ".a.ini.tmp-", hidden in plain listings by its
// leading dot.
QString TemporaryPrefix(const QString& name) {
    return u'.' + name + QLatin1String(".tmp-");
}

// A new file under a fresh random name that nothing else can have made: O_EXCL fails on any
// existing entry, a planted link or pipe included, and another name is tried.
int CreateTemporary(const Folder& folder, const QString& name, QByteArray* tmpName) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        // 64 random bits take at most 13 digits in base 36, and shorter numbers are padded with
        // zeros, so the names made for one file have the same length.
        const QString candidate =
            TemporaryPrefix(name) +
            QString::number(QRandomGenerator::system()->generate64(), 36).rightJustified(13, u'0');
        *tmpName = Encoded(candidate);
        const int fd = ::openat(folder.fd(), tmpName->constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // Only a taken name is worth another try. Any other error, such as a full disk or a
        // read-only file system, would meet the next name too, so it goes back to the caller as -1
        // with errno untouched.
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

// A file's own fsync covers its contents. The names given, changed or removed in a folder are part
// of the folder and need this second fsync to survive a power cut.
void SyncFolder(const Folder& folder) {
    ::fsync(folder.fd());
}

// Gives the finished temporary file the name `target`, never replacing anything there.
bool PlaceNew(const Folder& folder, const QByteArray& tmp, const QByteArray& target) {
    // The link fails when the target exists, so checking the name and taking it are one step.
    // Between the two calls the file has both names; a crash there leaves only a spare temporary
    // name for RemoveStaleTemporaries.
    if (::linkat(folder.fd(), tmp.constData(), folder.fd(), target.constData(), 0) == 0) {
        ::unlinkat(folder.fd(), tmp.constData(), 0);
        return true;
    }
    if (errno == EEXIST) {
        return false;
    }
    // File systems without hard links.
    if (::renameat2(folder.fd(), tmp.constData(), folder.fd(), target.constData(),
                    RENAME_NOREPLACE) == 0) {
        return true;
    }
    // On failure the temporary file is still there and errno tells why. The caller has to remove
    // it, or may offer it again under another name as KeepCopy does.
    return false;
}

// Brings the bytes to disk under a temporary name, so that the callers only have to give a
// finished file its real name. On success the caller owns the file named in `tmp`; on failure it
// is already removed and errno holds the first thing that went wrong.
bool WriteTemporary(const Folder& folder, const QString& name, const QByteArray& bytes,
                    QByteArray* tmp, struct stat* st) {
    const int fd = CreateTemporary(folder, name, tmp);
    if (fd < 0) {
        return false;
    }
    // The order matters: the file is described after its last write, and through the handle, so
    // `st` has the final size and time of this very file. The first step that fails skips the rest
    // and leaves its errno.
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0 && (!st || ::fstat(fd, st) == 0);
    const int saved = errno;
    // Some file systems report a failed write only on close, so that counts as a failure too. If
    // an earlier step had failed already, its errno is put back instead, as it is the real reason.
    if (::close(fd) != 0 && ok) {
        ok = false;
    } else {
        errno = saved;
    }
    if (!ok) {
        // The unlink may set errno itself, and the callers build their message from it.
        const int failed = errno;
        ::unlinkat(folder.fd(), tmp->constData(), 0);
        errno = failed;
    }
    return ok;
}

QString CopyPrefix(const QString& name) {
    return name + QLatin1String(".backup-");
}

} // namespace

// `takenNs` is the clock at this moment, which TooRecent later holds against the file's own time.
// The hash may be empty when the caller has put off making it.
Identity Identity::Of(const struct stat& st, QByteArray hash) {
    Identity id;
    id.exists = true;
    id.device = quint64(st.st_dev);
    id.inode = quint64(st.st_ino);
    id.size = qint64(st.st_size);
    id.mtimeNs = MtimeNs(st);
    id.hash = std::move(hash);
    id.takenNs = NowNs();
    return id;
}

// Tells from the file's status alone, without reading it, whether it looks like the one recorded.
// A file renamed into its place has another inode, and an edit in place normally shows in size or
// time. An identity that records no file matches nothing.
bool Identity::SameEntry(const struct stat& st) const {
    return exists && S_ISREG(st.st_mode) && device == quint64(st.st_dev) &&
           inode == quint64(st.st_ino) && size == qint64(st.st_size) && mtimeNs == MtimeNs(st);
}

// A write soon after the identity was taken could get the same time stamp and go unseen by
// SameEntry. With the identity taken at 10 s, a file stamped 8.5 s is too recent (10.5 >= 10) and
// one stamped 7.9 s is not (9.9 < 10). A stamp in the future counts as too recent as well.
bool Identity::TooRecent(const struct stat& st) const {
    return MtimeNs(st) + kStampResolutionNs >= takenNs;
}

// Names come in the file system's own order, with "." and ".." among them, so callers have to
// filter and sort. A folder that cannot be listed gives an empty list, just as one without
// matching names would after the filter.
QStringList Entries(const Folder& folder) {
    QStringList names;
    // closedir also closes the handle it was given, so the listing gets a copy and the folder's
    // own handle stays open.
    const int fd = ::dup(folder.fd());
    if (fd < 0) {
        return names;
    }
    DIR* dir = ::fdopendir(fd);
    // fdopendir takes over the handle only when it succeeds; on failure it is still ours to close.
    if (!dir) {
        ::close(fd);
        return names;
    }
    // The copy of the handle shares its position with the folder's own: start from the top.
    ::rewinddir(dir);
    while (const dirent* e = ::readdir(dir)) {
        names.append(QFile::decodeName(e->d_name));
    }
    ::closedir(dir);
    return names;
}

// A single call may write fewer bytes than asked, so this goes on until none are left. With `at`
// it writes from that offset and leaves the handle's position alone; without it, it writes at the
// position. When it returns false, a part may already be written.
bool WriteAll(int fd, const QByteArray& bytes, std::optional<qint64> at) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n =
            at ? ::pwrite(fd, p, size_t(left), off_t(*at)) : ::write(fd, p, size_t(left));
        if (n < 0) {
            // A signal came before anything was written: the same bytes are tried again.
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        p += n;
        left -= n;
        if (at) {
            *at += n;
        }
    }
    return true;
}

QByteArray Hash(const QByteArray& bytes) {
    // BLAKE2b-256: journals name their file by it, so it must be the same for every version and
    // machine. About 35 ms for 10 MB.
    QByteArray out(32, Qt::Uninitialized);
    crypto_generichash(reinterpret_cast<unsigned char*>(out.data()), size_t(out.size()),
                       reinterpret_cast<const unsigned char*>(bytes.constData()),
                       quint64(bytes.size()), nullptr, 0);
    return out;
}

// The wall clock, as its values are compared with the times of files. A monotonic clock counts
// from another start and could not be.
qint64 NowNs() {
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    return qint64(ts.tv_sec) * 1000000000 + qint64(ts.tv_nsec);
}

Folder::~Folder() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

// The source is left with -1, so its destructor closes nothing and the handle keeps one owner.
Folder::Folder(Folder&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), refusal_(std::move(other.refusal_)),
      failure_(std::move(other.failure_)) {}

Folder& Folder::operator=(Folder&& other) noexcept {
    // Moving a folder onto itself would otherwise close the very handle it is meant to keep.
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = std::exchange(other.fd_, -1);
        refusal_ = std::move(other.refusal_);
        failure_ = std::move(other.failure_);
    }
    return *this;
}

// The result is open, or carries one of two reasons: `refusal_` when what stands there is not
// acceptable as it is, `failure_` when a system call failed. The handle is stored only at the end,
// after every check has passed, so the early returns close it themselves.
Folder Folder::Open(const QString& path, bool create) {
    Folder f;
    const QByteArray p = Encoded(path);
    // O_NOFOLLOW concerns the last part of the path only; links further up are followed.
    int fd = ::open(p.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT && create) {
        // Missing folders above it (a fresh ~/.config) are made the user's alone too.
        QStringList missing;
        // Climbs until something exists, and prepending puts the outermost folder first, the order
        // mkdir needs. With only "/h" present, "/h/a/b" gives "/h/a", then "/h/a/b". A link to
        // nowhere does not count as existing, so it is asked for separately to end the climb
        // there.
        for (QString m = QDir::cleanPath(path); !QFileInfo::exists(m) && !QFileInfo(m).isSymLink();
             m = QFileInfo(m).path()) {
            missing.prepend(m);
        }
        for (const QString& m : missing) {
            // EEXIST is no failure: another process may have made the folder meanwhile. Whether it
            // can be used is decided by opening it.
            if (::mkdir(Encoded(m).constData(), 0700) != 0 && errno != EEXIST) {
                f.failure_ = QCoreApplication::translate("quillet::SettingsStore",
                                                         "cannot create the folder: %1")
                                 .arg(ErrnoText());
                return f;
            }
        }
        fd = ::open(p.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (fd < 0) {
        // The lstat calls below only choose the message, and they may overwrite errno.
        const int err = errno;
        struct stat st {};
        // Opening a link with these flags can fail with the same error as opening a plain file, so
        // the link is looked for first.
        if (::lstat(p.constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
            f.refusal_ = QCoreApplication::translate("quillet::SettingsStore",
                                                     "it is a symbolic link, not a folder");
        } else if (err == ENOTDIR && ::lstat(p.constData(), &st) == 0 && !S_ISDIR(st.st_mode)) {
            f.refusal_ =
                QCoreApplication::translate("quillet::SettingsStore", "it is not a folder");
        } else if (err != ENOENT && ::lstat(p.constData(), &st) == 0 && st.st_uid != ::geteuid()) {
            f.refusal_ =
                QCoreApplication::translate("quillet::SettingsStore", "it belongs to another user");
        } else {
            errno = err;
            f.failure_ =
                QCoreApplication::translate("quillet::SettingsStore", "cannot open the folder: %1")
                    .arg(ErrnoText());
        }
        return f;
    }
    // From here the checks go through the handle, so they hold for the folder that was opened even
    // if the path now leads elsewhere.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode)) {
        f.failure_ =
            QCoreApplication::translate("quillet::SettingsStore", "cannot open the folder: %1")
                .arg(ErrnoText());
        ::close(fd);
        return f;
    }
    if (st.st_uid != ::geteuid()) {
        f.refusal_ =
            QCoreApplication::translate("quillet::SettingsStore", "it belongs to another user");
        ::close(fd);
        return f;
    }
    // It holds the notes and the copies kept of them: nobody else may list or enter it. Where
    // that cannot be changed (a read-only file system) a folder others may only read is used as
    // it is; one others may write to could hold anything they planted.
    if ((st.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) != 0 && (st.st_mode & 022) != 0) {
        // If the mode could not be changed, 0755 & 022 is 0 and the folder is used, while 0775 &
        // 022 is 020 and it ends here.
        f.refusal_ = QCoreApplication::translate(
            "quillet::SettingsStore", "other users may write to it and it cannot be made private");
        ::close(fd);
        return f;
    }
    f.fd_ = fd;
    return f;
}

// Describes the entry itself, so a link is seen as a link. Without an open folder no call is made
// and errno says nothing, which is why Read asks IsOpen as well.
std::optional<struct stat> Stat(const Folder& folder, const QString& name) {
    struct stat st {};
    if (!folder.IsOpen() ||
        ::fstatat(folder.fd(), Encoded(name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return std::nullopt;
    }
    return st;
}

namespace {

// Whole mebibytes are shown as such: 10485760 becomes "10 MiB", while 1000000 stays "1000000
// bytes".
QString SizeText(qint64 bytes) {
    return bytes % (1024 * 1024) == 0
               ? QStringLiteral("%1 MiB").arg(bytes / (1024 * 1024))
               : QCoreApplication::translate("quillet::SettingsStore", "%1 bytes").arg(bytes);
}

// Returns the reason not to read the entry, or an empty string when it may be read. A file of
// exactly `maxBytes` still passes.
QString KindOf(const struct stat& st, qint64 maxBytes) {
    if (S_ISLNK(st.st_mode)) {
        return QCoreApplication::translate("quillet::SettingsStore",
                                           "it is a symbolic link, not a file");
    }
    if (S_ISDIR(st.st_mode)) {
        return QCoreApplication::translate("quillet::SettingsStore", "it is a folder, not a file");
    }
    if (S_ISFIFO(st.st_mode)) {
        return QCoreApplication::translate("quillet::SettingsStore",
                                           "it is a named pipe, not a file");
    }
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) {
        return QCoreApplication::translate("quillet::SettingsStore", "it is a device, not a file");
    }
    if (S_ISSOCK(st.st_mode)) {
        return QCoreApplication::translate("quillet::SettingsStore", "it is a socket, not a file");
    }
    if (st.st_size > maxBytes) {
        return QCoreApplication::translate("quillet::SettingsStore", "it is larger than %1")
            .arg(SizeText(maxBytes));
    }
    return {};
}

} // namespace

// The entry is judged twice by KindOf, by name before it is opened and by handle afterwards, and
// the bound is kept again while reading.
ReadResult Read(const Folder& folder, const QString& name, qint64 maxBytes, Hashing hashing) {
    using Status = ReadResult::Status;
    ReadResult r;
    const auto before = Stat(folder, name);
    if (!before) {
        r.status = errno == ENOENT || !folder.IsOpen() ? Status::Missing : Status::Failed;
        r.why = ErrnoText();
        return r;
    }
    // Nothing but a regular file is even opened: a device may do something when it is.
    if (const QString kind = KindOf(*before, maxBytes); !kind.isEmpty()) {
        r.status = Status::Refused;
        r.why = kind;
        return r;
    }
    // Should a pipe have taken the name since the look, O_NONBLOCK keeps the open from waiting for
    // a writer, and O_NOCTTY keeps a terminal from becoming ours.
    const int fd = ::openat(folder.fd(), Encoded(name).constData(),
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // This is how O_NOFOLLOW reports a link that took the name after the first look.
        if (errno == ELOOP) {
            r.status = Status::Refused;
            r.why = QCoreApplication::translate("quillet::SettingsStore",
                                                "it is a symbolic link, not a file");
        } else {
            r.status = errno == ENOENT ? Status::Missing : Status::Failed;
            r.why = ErrnoText();
        }
        return r;
    }
    // What counts is what was opened: the entry may have been swapped since the look above.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        r.status = Status::Failed;
        r.why = ErrnoText();
        ::close(fd);
        return r;
    }
    if (const QString kind = KindOf(st, maxBytes); !kind.isEmpty()) {
        r.status = Status::Refused;
        r.why = kind;
        ::close(fd);
        return r;
    }
    // A byte more than the file holds, so that the read that finds its end has room and the
    // buffer never grows (a copy of megabytes) for a file that did not.
    QByteArray bytes(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    AskLargePages(bytes.data(), bytes.size());
    qsizetype got = 0;
    for (;;) {
        // A file of 100 bytes gets a buffer of 101: one read brings 100, the next has room for one
        // more, returns 0 and ends the loop. The buffer is full only when the file held more than
        // its status said.
        if (got == bytes.size()) {
            // It may have grown since: read on, up to the bound.
            if (bytes.size() > maxBytes) {
                r.status = Status::Refused;
                r.why =
                    QCoreApplication::translate("quillet::SettingsStore", "it is larger than %1")
                        .arg(SizeText(maxBytes));
                ::close(fd);
                return r;
            }
            // The buffer may reach one byte past the bound and no further. That byte tells a file
            // of exactly `maxBytes` from a larger one: once it is filled, the check above refuses
            // the file.
            bytes.resize(qMin<qsizetype>(bytes.size() + 65536, qsizetype(maxBytes) + 1));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            r.status = Status::Failed;
            r.why = ErrnoText();
            ::close(fd);
            return r;
        }
        if (n == 0) {
            break;
        }
        got += n;
    }
    ::fstat(fd, &st);
    ::close(fd);
    // Cuts off the spare byte, and whatever the file lost if it shrank meanwhile, as that part of
    // the buffer was never filled.
    bytes.truncate(got);
    r.status = Status::Ok;
    // The hash has to be made before the bytes are moved out on the next line. With another
    // `hashing` it stays empty.
    r.identity = Identity::Of(st, hashing == Hashing::Now ? Hash(bytes) : QByteArray());
    r.bytes = std::move(bytes);
    return r;
}

// Whoever opens the name finds the old contents or the new ones whole, as the file is finished
// before it gets the name. `reason` is written on failure and must not be null; `written` may be.
// A caller that already has the hash of `bytes` passes it to save making it again.
bool Replace(const Folder& folder, const QString& name, const QByteArray& bytes, Identity* written,
             QString* reason, const QByteArray& hash) {
    QByteArray tmp;
    struct stat st {};
    if (!WriteTemporary(folder, name, bytes, &tmp, &st)) {
        *reason =
            QCoreApplication::translate("quillet::SettingsStore", "cannot write the store: %1")
                .arg(ErrnoText());
        return false;
    }
    // A rename replaces whatever has the name, a link or a pipe included, and follows nothing.
    if (::renameat(folder.fd(), tmp.constData(), folder.fd(), Encoded(name).constData()) != 0) {
        *reason =
            QCoreApplication::translate("quillet::SettingsStore", "cannot replace the store: %1")
                .arg(ErrnoText());
        ::unlinkat(folder.fd(), tmp.constData(), 0);
        return false;
    }
    // The rename itself must reach the disk before we call the command done.
    SyncFolder(folder);
    // The status was taken before the rename, but a rename keeps inode, size and modification
    // time, so it still fits the file under its new name.
    if (written) {
        *written = Identity::Of(st, hash.isEmpty() ? Hash(bytes) : hash);
    }
    return true;
}

// Renames the entry to the first free name and returns that name. With the suffix ".old", "a"
// becomes "a.old", then "a.old-2" and so on up to "a.old-999"; after that it gives up and the
// entry stays where it was.
std::optional<QString> MoveAside(const Folder& folder, const QString& name, const QString& suffix) {
    if (!folder.IsOpen()) {
        return std::nullopt;
    }
    const QByteArray from = Encoded(name);
    for (int n = 1; n < 1000; ++n) {
        const QString aside = name + suffix + (n == 1 ? QString() : u'-' + QString::number(n));
        const QByteArray to = Encoded(aside);
        if (::renameat2(folder.fd(), from.constData(), folder.fd(), to.constData(),
                        RENAME_NOREPLACE) == 0) {
            SyncFolder(folder);
            return aside;
        }
        if (errno == EEXIST) {
            continue;
        }
        // These two errors mean that the flag or the call is not supported. Any others would not
        // go away with another number.
        if (errno != EINVAL && errno != ENOSYS) {
            return std::nullopt;
        }
        // A file system that cannot rename without replacing: look first.
        struct stat st {};
        if (::fstatat(folder.fd(), to.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            continue;
        }
        if (::renameat(folder.fd(), from.constData(), folder.fd(), to.constData()) == 0) {
            SyncFolder(folder);
            return aside;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// The copy is made from `bytes`, not from the file called `name`, which is not touched. It is
// written once, and the finished file is then offered under one name after another, numbered as in
// MoveAside.
std::optional<QString> KeepCopy(const Folder& folder, const QString& name, const QString& suffix,
                                const QByteArray& bytes) {
    QByteArray tmp;
    if (!folder.IsOpen() || !WriteTemporary(folder, name, bytes, &tmp, nullptr)) {
        return std::nullopt;
    }
    for (int n = 1; n < 1000; ++n) {
        const QString copy = name + suffix + (n == 1 ? QString() : u'-' + QString::number(n));
        if (PlaceNew(folder, tmp, Encoded(copy))) {
            SyncFolder(folder);
            return copy;
        }
        // Only a taken name leads to the next number. Other errors go to the cleanup below, as
        // PlaceNew leaves the temporary file behind when it fails.
        if (errno != EEXIST) {
            break;
        }
    }
    ::unlinkat(folder.fd(), tmp.constData(), 0);
    return std::nullopt;
}

// Any entry under the day's name counts, whatever its kind, since the name is then taken.
bool HasDailyCopy(const Folder& folder, const QString& name, const QDate& day) {
    return Stat(folder, CopyPrefix(name) + day.toString(QStringLiteral("yyyy-MM-dd"))).has_value();
}

QStringList DailyCopies(const Folder& folder, const QString& name) {
    const QString prefix = CopyPrefix(name);
    QStringList copies;
    if (!folder.IsOpen()) {
        return copies;
    }
    for (const QString& entry : Entries(folder)) {
        // All that follows the prefix has to be a date. A copy with something added after the date
        // is not listed, and so KeepDailyCopy does not delete it either.
        if (entry.startsWith(prefix) &&
            QDate::fromString(entry.mid(prefix.size()), QStringLiteral("yyyy-MM-dd")).isValid()) {
            copies.append(entry);
        }
    }
    // The dates sort as their texts do.
    std::sort(copies.begin(), copies.end(), std::greater<>());
    return copies;
}

// The first copy of a day stays: later calls on that day write nothing and only clear out old
// copies.
bool KeepDailyCopy(const Folder& folder, const QString& name, const QDate& day,
                   const QByteArray& bytes) {
    if (!folder.IsOpen()) {
        return false;
    }
    if (!HasDailyCopy(folder, name, day)) {
        QByteArray tmp;
        if (!WriteTemporary(folder, name, bytes, &tmp, nullptr)) {
            return false;
        }
        const QByteArray target =
            Encoded(CopyPrefix(name) + day.toString(QStringLiteral("yyyy-MM-dd")));
        const bool placed = PlaceNew(folder, tmp, target);
        // Kept before the unlink below can change it.
        const int err = errno;
        if (!placed) {
            ::unlinkat(folder.fd(), tmp.constData(), 0);
            // A name taken since the check means that another process kept a copy for this day,
            // which serves as well.
            if (err != EEXIST) {
                return false;
            }
        }
        SyncFolder(folder);
    }
    // Old copies go only after the day's copy is there, so a failed write costs none of them. The
    // list has the newest first: if 7 were kept and 9 found, indexes 7 and 8, the two oldest,
    // would go.
    const QStringList copies = DailyCopies(folder, name);
    for (qsizetype i = kDailyCopiesKept; i < copies.size(); ++i) {
        // unlinkat removes a link itself, never what it points to; a folder is left alone.
        ::unlinkat(folder.fd(), Encoded(copies[i]).constData(), 0);
    }
    return true;
}

void RemoveStaleTemporaries(const Folder& folder, const QString& name) {
    if (!folder.IsOpen()) {
        return;
    }
    const QString prefix = TemporaryPrefix(name);
    // A younger temporary file may belong to another process that is still writing it, so only
    // those untouched for a minute are taken for leftovers.
    const qint64 minuteAgo = NowNs() - qint64(60) * 1000000000;
    for (const QString& entry : Entries(folder)) {
        if (!entry.startsWith(prefix)) {
            continue;
        }
        const auto st = Stat(folder, entry);
        if (st && S_ISREG(st->st_mode) && MtimeNs(*st) < minuteAgo) {
            ::unlinkat(folder.fd(), Encoded(entry).constData(), 0);
        }
    }
}

} // namespace quillet::storefile

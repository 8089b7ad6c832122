// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/singleinstance.h"

#include "platform/translations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace quillet {

namespace {

// Makes one process the holder of a folder and opens a listening socket in it. The folder is
// created if missing and checked to be the user's own and private; its descriptor then anchors the
// lock file and the socket. TryAcquire must succeed before Listen, because only the lock's holder
// may clear a leftover socket. Busy means the lock is held elsewhere, while Refused leaves its
// reason in problem_. The folder and lock descriptors stay open until destruction.
QString Why(const QString& what) {
    return what + QLatin1String(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

// Walks up to the nearest existing parent, then creates from the top down: with only /home/u
// present, /home/u/a/b gives the list /home/u/a, /home/u/a/b. Folders that already exist keep
// their mode.
bool MakeMissing(const QString& folder) {
    QStringList missing;
    for (QString p = QDir::cleanPath(QFileInfo(folder).absoluteFilePath()); !QFileInfo::exists(p);
         p = QFileInfo(p).path()) {
        missing.prepend(p);
    }
    for (const QString& p : missing) {
        // EEXIST counts as success, since another process may have made the folder in between.
        if (::mkdir(QFile::encodeName(p).constData(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
    }
    return true;
}

// A lock held by the open file description, not by the process: two opens in one process
// exclude each other too, and a descriptor some library closes elsewhere cannot drop it.
bool LockWhole(int fd) {
    // Zero-filled because a descriptor lock needs l_pid to be 0. Start 0 with length 0 covers the
    // whole file, even an empty one.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) {
        return true;
    }
    if (errno == EINVAL) {
        // A kernel or file system without descriptor locks still has the classic kind.
        lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        // This kind belongs to the process, so a second open in the same process is not excluded.
        return ::fcntl(fd, F_SETLK, &lock) == 0;
    }
    return false;
}

} // namespace

// Returns a descriptor the caller must close, or -1 with *problem filled in, so problem must not
// be null. Owner and mode are checked and changed through the descriptor, never by looking the
// path up again.
int OpenPrivateFolder(const QString& folder, bool create, QString* problem) {
    if (create && !MakeMissing(folder)) {
        *problem =
            Why(Catalogue::translate("quillet::SingleInstance", "the folder %1 cannot be made")
                    .arg(folder));
        return -1;
    }
    const QByteArray path = QFile::encodeName(folder);
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        *problem = errno == ELOOP || errno == ENOTDIR
                       ? Catalogue::translate("quillet::SingleInstance",
                                              "%1 is not a folder of its own (a link or a file)")
                             .arg(folder)
                       : Why(Catalogue::translate("quillet::SingleInstance",
                                                  "the folder %1 cannot be opened")
                                 .arg(folder));
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        *problem =
            Why(Catalogue::translate("quillet::SingleInstance", "the folder %1 cannot be examined")
                    .arg(folder));
        ::close(fd);
        return -1;
    }
    if (st.st_uid != ::geteuid()) {
        *problem =
            Catalogue::translate("quillet::SingleInstance", "the folder %1 belongs to another user")
                .arg(folder);
        ::close(fd);
        return -1;
    }
    // Any group or other bit counts: 0755 & 077 is 055, so the mode becomes 0700; 0700 & 077 is 0
    // and nothing is changed.
    if ((st.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0) {
        *problem = Why(
            Catalogue::translate("quillet::SingleInstance", "the folder %1 cannot be made private")
                .arg(folder));
        ::close(fd);
        return -1;
    }
    return fd;
}

QByteArray SocketPathIn(int dirFd, const QString& folder, const char* name) {
    constexpr size_t room = sizeof(sockaddr_un::sun_path) - 1;
    // Through the descriptor the path stays short however deep the folder lies, and it names the
    // very folder that was checked, not whatever the path leads to later.
    const QByteArray viaFd = "/proc/self/fd/" + QByteArray::number(dirFd);
    // This form works only while dirFd stays open. Without it the full path is used, or an empty
    // one when that does not fit.
    if (::access(viaFd.constData(), X_OK) == 0) {
        return viaFd + '/' + name;
    }
    const QByteArray full = QFile::encodeName(folder) + '/' + name;
    return size_t(full.size()) <= room ? full : QByteArray();
}

SingleInstance::SingleInstance(QString folder) : folder_(std::move(folder)) {}

SingleInstance::~SingleInstance() {
    // Closing the descriptor releases the lock; the lock file and the socket stay in the folder.
    if (lockFd_ >= 0) {
        ::close(lockFd_);
    }
    if (dirFd_ >= 0) {
        ::close(dirFd_);
    }
}

bool SingleInstance::OpenFolder(bool create) {
    if (dirFd_ < 0) {
        dirFd_ = OpenPrivateFolder(folder_, create, &problem_);
    }
    return dirFd_ >= 0;
}

SingleInstance::Outcome SingleInstance::TryAcquire() {
    // The holder must not open the file again: the new descriptor would meet its own lock and
    // report Busy.
    if (lockFd_ >= 0) {
        return Outcome::Acquired;
    }
    if (!OpenFolder(true)) {
        return Outcome::Refused;
    }
    // Close-on-exec: a child started later (a browser for a link) must not inherit the lock and
    // keep it after the program ended.
    const int fd =
        ::openat(dirFd_, kLockName, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) {
        problem_ = Why(
            Catalogue::translate("quillet::SingleInstance", "the lock file in %1 cannot be opened")
                .arg(folder_));
        return Outcome::Refused;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        problem_ = Catalogue::translate("quillet::SingleInstance",
                                        "the lock file in %1 is not a file of yours")
                       .arg(folder_);
        ::close(fd);
        return Outcome::Refused;
    }
    if (!LockWhole(fd)) {
        // Both codes mean another holder has the lock, an expected outcome that leaves problem_ as
        // it was.
        const bool busy = errno == EAGAIN || errno == EACCES;
        if (!busy) {
            problem_ = Why(Catalogue::translate("quillet::SingleInstance",
                                                "the lock file in %1 cannot be locked")
                               .arg(folder_));
        }
        ::close(fd);
        return busy ? Outcome::Busy : Outcome::Refused;
    }
    // Stored only once locked, so a descriptor here means the lock is held, which Listen relies
    // on.
    lockFd_ = fd;
    return Outcome::Acquired;
}

// Returns a non-blocking listening descriptor the caller must close, or -1 with problem_ set.
int SingleInstance::Listen() {
    if (lockFd_ < 0) {
        problem_ = Catalogue::translate("quillet::SingleInstance", "the lock is not held");
        return -1;
    }
    // Only the holder of the lock may clear a socket left by an earlier run, and only a socket:
    // anything else of that name is the user's and stays.
    struct stat st {};
    if (::fstatat(dirFd_, kSocketName, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISSOCK(st.st_mode) || ::unlinkat(dirFd_, kSocketName, 0) != 0) {
            problem_ = Catalogue::translate("quillet::SingleInstance", "%1/%2 is in the way")
                           .arg(folder_, QLatin1String(kSocketName));
            return -1;
        }
    }
    const QByteArray path = SocketPathIn(dirFd_, folder_, kSocketName);
    // The zero fill ends the copied path, which is why a path filling all of sun_path is refused.
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof addr.sun_path) {
        problem_ = Catalogue::translate("quillet::SingleInstance",
                                        "the path of %1 is too long for a socket")
                       .arg(folder_);
        return -1;
    }
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        problem_ = Why(Catalogue::translate("quillet::SingleInstance", "no socket"));
        return -1;
    }
    // bind creates the socket file, so its mode can only be set afterwards; with listen last,
    // connections are refused until the mode is 0600.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 ||
        ::fchmodat(dirFd_, kSocketName, 0600, 0) != 0 || ::listen(fd, 16) != 0) {
        problem_ =
            Why(Catalogue::translate("quillet::SingleInstance", "the socket in %1 cannot be opened")
                    .arg(folder_));
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace quillet

// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/smalldisk.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace quillet::test {

namespace {

// Gives a test a disk it can fill or turn read-only. EnterPrivateMountNamespace comes first, since
// mounting needs the rights it gains and its private mounts keep the tmpfs from spreading;
// SmallDisk then mounts on its folder and detaches when destroyed. Fill and Free work through one
// filler file inside that mount, while SetReadOnly and FreeBytes ask the kernel about the mount
// itself.
bool WriteTo(const char* file, const QByteArray& text) {
    const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // One write for the whole text: the kernel takes an id map in a single call, so a short write
    // counts as failure.
    const bool ok = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return ok;
}

QString FillerPath(const QString& folder) {
    return folder + QLatin1String("/.filler");
}

} // namespace

bool EnterPrivateMountNamespace(QString* why) {
    // Read before unshare: in a new user namespace without a map these calls return the overflow
    // id instead.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWNS) != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            *why = QStringLiteral("no mount namespace: %1")
                       .arg(QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        // Has to precede gid_map: without privileges the kernel refuses a group map until
        // setgroups is denied.
        WriteTo("/proc/self/setgroups", "deny");
        // Maps one id onto itself: user 1000 writes "1000 1000 1".
        WriteTo("/proc/self/uid_map",
                QByteArray::number(uid) + ' ' + QByteArray::number(uid) + " 1");
        WriteTo("/proc/self/gid_map",
                QByteArray::number(gid) + ' ' + QByteArray::number(gid) + " 1");
    }
    // Mounts made from here on stay in this namespace.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        *why = QStringLiteral("cannot make the mounts private: %1")
                   .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

SmallDisk::SmallDisk(QString folder, qint64 bytes) : folder_(std::move(folder)), bytes_(bytes) {
    QDir().mkpath(folder_);
    const QByteArray options = "size=" + QByteArray::number(bytes_) + ",mode=0700";
    mounted_ = ::mount("tmpfs", QFile::encodeName(folder_).constData(), "tmpfs", 0,
                       options.constData()) == 0;
}

SmallDisk::~SmallDisk() {
    if (mounted_) {
        ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
    }
}

bool SmallDisk::Fill() {
    const int fd = ::open(QFile::encodeName(FillerPath(folder_)).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    // Whole blocks go in until a write fails. errno is read at once, because the one-byte loop
    // after it ends in a failure of its own.
    const QByteArray block(4096, 'f');
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    const bool full = errno == ENOSPC;
    // Any last bytes of a partial page.
    while (::write(fd, block.constData(), 1) > 0) {
    }
    ::close(fd);
    return full;
}

void SmallDisk::Free() {
    QFile::remove(FillerPath(folder_));
}

bool SmallDisk::SetReadOnly(bool readOnly) {
    const QByteArray options = "size=" + QByteArray::number(bytes_) + ",mode=0700";
    // A remount keeps the files. Turning read-only fails while a file on it is open for writing.
    return ::mount("tmpfs", QFile::encodeName(folder_).constData(), "tmpfs",
                   MS_REMOUNT | (readOnly ? MS_RDONLY : 0), options.constData()) == 0;
}

qint64 SmallDisk::FreeBytes() const {
    struct statvfs st {};
    if (::statvfs(QFile::encodeName(folder_).constData(), &st) != 0) {
        return -1;
    }
    // f_bavail counts units of f_frsize bytes. A full disk gives 0, so -1 stays free to mean
    // failure.
    return qint64(st.f_bavail) * qint64(st.f_frsize);
}

} // namespace quillet::test

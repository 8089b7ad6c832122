// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quillet {

// One running program per store. The lock is an advisory lock on a file in the store's own
// folder: every session that uses the store sees it, whatever its runtime folder (or none), on
// this machine or on another one that shares the home folder. The kernel drops it however the
// process ends, so a crashed run never blocks the next start. Beside it lies the private socket
// through which later starts reach the running program.
//
// The folder must be a real folder owned by the user; it is made 0700 (others could otherwise
// plant or remove the lock and the socket). Nothing is ever locked or bound anywhere else.
class SingleInstance final {
public:
    enum class Outcome {
        Acquired, // this process holds the lock now (or already did)
        Busy,     // another process holds it
        Refused,  // the folder cannot safely hold a lock; Problem() says why
    };

    // `folder` is the store's folder; it is made (0700) when missing.
    explicit SingleInstance(QString folder);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    Outcome TryAcquire();
    bool Holds() const { return lockFd_ >= 0; }
    QString Problem() const { return problem_; }
    QString Folder() const { return folder_; }

    // While the lock is held: binds the private socket and listens on it. Returns the
    // listening descriptor (non-blocking, close-on-exec; the caller owns it), or -1 with
    // Problem() set.
    int Listen();

    static constexpr const char* kLockName = "quillet.lock";
    static constexpr const char* kSocketName = "quillet.socket";

private:
    bool OpenFolder(bool create);

    QString folder_;
    QString problem_;
    int dirFd_ = -1;
    int lockFd_ = -1;
};

// Opens `folder` for use as the program's private folder: a real folder (not a link) owned by
// the user, made 0700 when it was looser. Returns the descriptor (close-on-exec), or -1 with
// `problem` set. With `create`, missing folders on the way are made 0700.
int OpenPrivateFolder(const QString& folder, bool create, QString* problem);

// A path that names `name` inside the folder open as `dirFd` and fits a socket address, however
// long the folder's own path is: the folder is reached through its descriptor.
QByteArray SocketPathIn(int dirFd, const QString& folder, const char* name);

} // namespace quillet

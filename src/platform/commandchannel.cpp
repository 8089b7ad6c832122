// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/commandchannel.h"

#include "platform/singleinstance.h"
#include "platform/translations.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace quillet {

namespace {

// Repeats send() until the whole buffer is out, because a single call may take only part of it.
// False means that some tail of the bytes was not sent; how much did go out is not reported.
bool SendAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    size_t left = size_t(bytes.size());
    while (left > 0) {
        // MSG_NOSIGNAL turns a write to a peer that has closed into an EPIPE error; without it
        // SIGPIPE would by default end the process.
        const ssize_t n = ::send(fd, p, left, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                // Accepted connections are non-blocking, so a full send buffer shows up as EAGAIN.
                // The five seconds apply to each stall, not to the whole message: a peer that
                // keeps reading slowly is still served.
                pollfd w{fd, POLLOUT, 0};
                if (::poll(&w, 1, 5000) > 0) {
                    continue;
                }
            }
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    return true;
}

// Reads errno at the time of the call, which is why Ask puts a saved value back before it comes
// here.
QString Why(const QString& what) {
    return what + QLatin1String(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

// With no limit on the wait, Ask polls this long once, reports the delay, and then polls without a
// timeout.
constexpr int kSlowMs = 3000;

} // namespace

bool PeerIsThisUser(int fd) {
    ucred cred{};
    socklen_t len = sizeof cred;
    // The kernel supplies these credentials, so the peer cannot make them up. A failed or short
    // reply counts as another user.
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && len == sizeof cred &&
           cred.uid == ::geteuid();
}

// Takes ownership of `fd`, which must be non-blocking: ReadSome loops until read() reports that
// nothing more is there.
CommandRequest::CommandRequest(int fd, QObject* parent) : QObject(parent), fd_(fd) {
    notifier_ = new QSocketNotifier(qintptr(fd_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &CommandRequest::ReadSome);
    // A connection that never finishes its line is not left open for ever.
    deadline_ = new QTimer(this);
    deadline_->setSingleShot(true);
    connect(deadline_, &QTimer::timeout, this, [this] {
        // The limit covers the sending of the line only. Once the line is complete, the request
        // may wait for its answer as long as that takes.
        if (!complete_) {
            Close();
            deleteLater();
        }
    });
    // Started once and not renewed by arriving bytes, so a line that trickles in has the same
    // total time as any other.
    deadline_->start(CommandServer::kLineMs);
}

// Covers a request destroyed with its parent server before anyone answered it.
CommandRequest::~CommandRequest() {
    Close();
}

// May be called repeatedly: Answer closes, and the destructor comes here again. The notifier is
// switched off before the descriptor is closed, since the kernel can hand the same number to the
// next file opened. fd_ of -1 is what Abandoned, Answer and ReadSome go by.
void CommandRequest::Close() {
    if (notifier_) {
        notifier_->setEnabled(false);
    }
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

// Drains the socket until it would block, ends or fails. It is called by the notifier and also
// directly by AcceptAll, and it emits complete() at most once per request.
void CommandRequest::ReadSome() {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n > 0) {
            // Reading goes on after the line so that the end of the connection is noticed; that
            // sets gone_, which Abandoned reports to whoever is preparing the answer.
            if (complete_) {
                continue; // nothing after the line is read as a request
            }
            // Earlier chunks held no newline, so only the new bytes are searched. With 4096 bytes
            // held already, the search starts at index 4096.
            const qsizetype from = line_.size();
            line_.append(buffer, qsizetype(n));
            const qsizetype end = line_.indexOf('\n', from);
            // The newline is not counted: a line of exactly kMaxLine bytes passes, one byte more
            // ends the request. Without a newline yet, the whole buffer counts, which bounds the
            // memory used.
            if ((end < 0 ? line_.size() : end) > kMaxLine) {
                Close();
                // Deletion is deferred because this can run inside a signal of the notifier, which
                // is a child of this object.
                deleteLater();
                return;
            }
            if (end >= 0) {
                // Drops the newline and whatever came after it in the same chunk.
                line_.truncate(end);
                // Set before the signal goes out, so that a handler meets the request in its final
                // state and the deadline can no longer end it.
                complete_ = true;
                deadline_->stop();
                // A handler may call Answer from within this signal. The object outlives that
                // because Answer uses deleteLater, and the closed descriptor then ends the loop.
                emit complete(this);
                if (fd_ < 0) {
                    return; // answered at once
                }
            }
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        }
        // End of file or an error: the asker has gone.
        gone_ = true;
        // A socket at its end stays readable, so the notifier would otherwise fire again and
        // again.
        notifier_->setEnabled(false);
        // With an incomplete line nobody else knows of this request, so it removes itself. A
        // complete one has been handed out and stays until Answer is called or the server goes.
        if (!complete_) {
            Close();
            deleteLater();
        }
        return;
    }
}

// Must be called even for an abandoned request, as it also frees it; the sending is then skipped.
// The client reads up to the first newline, so an answer containing one would be cut off there.
void CommandRequest::Answer(const QByteArray& answer) {
    if (fd_ >= 0 && !gone_) {
        SendAll(fd_, answer + '\n');
    }
    Close();
    deleteLater();
}

// `listenFd` must be non-blocking, or AcceptAll would hang in accept4 once the queue is empty.
// Nothing is accepted before the event loop runs, which leaves the creator time to connect to
// received().
CommandServer::CommandServer(int listenFd, QObject* parent) : QObject(parent), fd_(listenFd) {
    notifier_ = new QSocketNotifier(qintptr(fd_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &CommandServer::AcceptAll);
    // Connections made while the program was still starting wait in the queue.
    QTimer::singleShot(0, this, &CommandServer::AcceptAll);
}

CommandServer::~CommandServer() {
    // The notifier goes quiet before its descriptor is closed. Unanswered requests are children of
    // the server and are destroyed after this body, each closing its own connection.
    notifier_->setEnabled(false);
    ::close(fd_);
}

void CommandServer::AcceptAll() {
    for (;;) {
        const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            // One client that gave up while queued must not keep the others waiting. Other errors,
            // an empty queue among them, end the loop until the notifier fires again.
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            return;
        }
        // The folder is the user's alone, so this should never happen; if it does, whoever it is
        // gets not a single byte read.
        if (!PeerIsThisUser(fd)) {
            ++refused_;
            ::close(fd);
            continue;
        }
        auto* request = new CommandRequest(fd, this);
        // Connected before the first read, because the line may have arrived already and
        // complete() would then be emitted inside ReadSome.
        connect(request, &CommandRequest::complete, this, &CommandServer::received);
        request->ReadSome();
    }
}

// Blocks the calling thread. The outcome starts as NobodyListens, turns to Failed once a
// connection stands, and becomes Answered only when a full line has come back.
CommandClient::Result CommandClient::Ask(const QString& folder, const QByteArray& request,
                                         int waitMs, const std::function<void()>& slow) {
    Result r;
    if (!QFileInfo(folder).isDir()) {
        return r; // no store folder: nothing runs on it
    }
    const int dirFd = OpenPrivateFolder(folder, false, &r.problem);
    if (dirFd < 0) {
        r.outcome = Outcome::Failed;
        return r;
    }
    struct stat st {};
    // The entry itself is examined, not what a symbolic link points to, so a link fails the socket
    // test below. An entry that cannot be examined counts as nobody listening.
    if (::fstatat(dirFd, SingleInstance::kSocketName, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        ::close(dirFd);
        return r;
    }
    if (!S_ISSOCK(st.st_mode) || st.st_uid != ::geteuid()) {
        r.outcome = Outcome::Failed;
        r.problem = Catalogue::translate("quillet::CommandClient", "%1/%2 is not Quillet's socket")
                        .arg(folder, QLatin1String(SingleInstance::kSocketName));
        ::close(dirFd);
        return r;
    }
    const QByteArray path = SocketPathIn(dirFd, folder, SingleInstance::kSocketName);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The comparison with >= keeps one byte for the terminating zero, which the zeroed `addr`
    // provides: where sun_path has 108 bytes, a path of 107 still fits.
    if (fd < 0 || path.isEmpty() || size_t(path.size()) >= sizeof addr.sun_path) {
        r.outcome = Outcome::Failed;
        r.problem =
            Catalogue::translate("quillet::CommandClient", "the socket in %1 cannot be reached")
                .arg(folder);
        if (fd >= 0) {
            ::close(fd);
        }
        ::close(dirFd);
        return r;
    }
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    // A program too busy to take the connection is not waited for without end.
    timeval limit{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    const int rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    // Saved at once, because the close() calls that follow may overwrite errno.
    const int connectErrno = errno;
    ::close(dirFd);
    if (rc != 0) {
        ::close(fd);
        if (connectErrno == ECONNREFUSED || connectErrno == ENOENT) {
            return r; // a socket left by a run that ended, or one bound on another machine
        }
        errno = connectErrno;
        r.outcome = Outcome::Failed;
        r.problem =
            Why(Catalogue::translate("quillet::CommandClient", "Quillet cannot be reached"));
        return r;
    }
    // Set ahead of the steps below, so that each early exit only has to fill in the problem text.
    r.outcome = Outcome::Failed;
    // The folder is private, but the answer is trusted only from a process of this user.
    if (!PeerIsThisUser(fd)) {
        r.problem = Catalogue::translate("quillet::CommandClient",
                                         "the socket in %1 is served by another user")
                        .arg(folder);
        ::close(fd);
        return r;
    }
    if (!SendAll(fd, request + '\n')) {
        r.problem =
            Why(Catalogue::translate("quillet::CommandClient", "the request cannot be sent"));
        ::close(fd);
        return r;
    }
    QElapsedTimer waited;
    waited.start();
    bool toldSlow = false;
    QByteArray line;
    for (;;) {
        // With a limit, each round gets what is left of it: 2000 ms with 1500 gone gives 500, and
        // an overrun gives 0, which only looks. Without a limit the first silence lasts kSlowMs
        // and later ones have no end.
        int timeout = kSlowMs;
        if (waitMs >= 0) {
            timeout = int(qMax<qint64>(0, waitMs - waited.elapsed()));
        } else if (toldSlow) {
            timeout = -1;
        }
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, timeout);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready == 0) {
            if (waitMs >= 0) {
                r.problem =
                    Catalogue::translate("quillet::CommandClient", "Quillet does not answer");
                break;
            }
            if (!toldSlow && slow) {
                slow();
            }
            // Set even when no callback was given, so that the next poll waits without a timeout.
            toldSlow = true;
            continue;
        }
        char buffer[4096];
        const ssize_t n = ready < 0 ? -1 : ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // End of connection or an error. A partial line is dropped, since only a newline proves
        // that the answer is whole.
        if (n <= 0) {
            r.problem =
                Catalogue::translate("quillet::CommandClient", "Quillet ended without answering");
            break;
        }
        line.append(buffer, qsizetype(n));
        const qsizetype end = line.indexOf('\n');
        if (end >= 0) {
            r.answer = line.left(end);
            r.outcome = Outcome::Answered;
            break;
        }
        // Checked only while no newline has come, so that a peer that never ends its line cannot
        // fill the memory.
        if (line.size() > CommandRequest::kMaxLine) {
            r.problem = Catalogue::translate("quillet::CommandClient",
                                             "Quillet's answer is not one it gives");
            break;
        }
    }
    ::close(fd);
    return r;
}

} // namespace quillet

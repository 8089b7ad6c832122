// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QSocketNotifier;
class QTimer;

namespace quillet {

// True when the process at the other end of the connected Unix socket `fd` runs as this
// program's user (the kernel's word for it, SO_PEERCRED).
bool PeerIsThisUser(int fd);

// One request of a later start: one line in, one line back.
class CommandRequest final : public QObject {
    Q_OBJECT
public:
    CommandRequest(int fd, QObject* parent);
    ~CommandRequest() override;

    QByteArray Line() const { return line_; }
    // The asker went away (or never finished its line): nobody waits for an answer.
    bool Abandoned() const { return fd_ < 0 || gone_; }
    // Sends `answer` as one line, closes the connection and deletes this request later.
    void Answer(const QByteArray& answer);

    // Reads what has arrived; emits complete() once the line is there.
    void ReadSome();

    // Longer lines are not requests of this program.
    static constexpr qsizetype kMaxLine = 1024 * 1024;

signals:
    void complete(quillet::CommandRequest* request);

private:
    void Close();

    int fd_;
    bool gone_ = false;
    bool complete_ = false;
    QByteArray line_;
    QSocketNotifier* notifier_ = nullptr;
    QTimer* deadline_ = nullptr;
};

// The running program's end of the private socket: accepts connections from processes of this
// user only and hands on each request once its line is complete.
class CommandServer final : public QObject {
    Q_OBJECT
public:
    // Takes over the listening descriptor.
    explicit CommandServer(int listenFd, QObject* parent = nullptr);
    ~CommandServer() override;

    // Connections turned away because their process belongs to someone else.
    int RefusedPeers() const { return refused_; }

    // How long a connection may take to send its line.
    static constexpr int kLineMs = 30000;

signals:
    // The request lives until it is answered, or with the server.
    void received(quillet::CommandRequest* request);

private:
    void AcceptAll();

    int fd_;
    int refused_ = 0;
    QSocketNotifier* notifier_ = nullptr;
};

// A later start's end: asks the program that listens in `folder` and reads its answer.
class CommandClient final {
public:
    enum class Outcome {
        Answered,      // the answer is in `answer`
        NobodyListens, // no program listens there (none runs, or it runs on another machine)
        Failed,        // the socket is unsafe to use, or the program did not answer
    };
    struct Result {
        Outcome outcome = Outcome::NobodyListens;
        QByteArray answer;
        QString problem;
    };
    // `waitMs` bounds the wait for the answer; -1 waits as long as it takes, and `slow` (if
    // given) is called once when the wait passes a few seconds.
    static Result Ask(const QString& folder, const QByteArray& request, int waitMs,
                      const std::function<void()>& slow = {});
};

} // namespace quillet

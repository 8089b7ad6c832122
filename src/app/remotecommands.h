// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/commandline.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <optional>

namespace quillet {

class Application;
class CommandRequest;
class CommandServer;

// The lines that travel over the private socket: one JSON object each way. Paths go as
// absolute paths, for the running program's working folder is not the asker's.
QByteArray EncodeRequest(const CommandLine& command);
std::optional<CommandLine> DecodeRequest(const QByteArray& line);
QByteArray EncodeAnswer(bool ok, const QString& message);
struct RemoteAnswer {
    bool ok = false;
    QString message;
};
std::optional<RemoteAnswer> DecodeAnswer(const QByteArray& line);

// Carries out the requests of later starts in the running program. A request waits while a
// handler is under way further up (a slide, the password wait, a message box), so it never
// cuts into the middle of another command, just as a click on the bar cannot.
class RemoteCommands final : public QObject {
    Q_OBJECT
public:
    RemoteCommands(CommandServer& server, Application& program, QObject* parent = nullptr);

    // Whether a request could run now; tests may replace it.
    std::function<bool()> canRunNow;
    int Waiting() const { return int(queue_.size()); }

    // How often a waiting request looks again.
    static constexpr int kRetryMs = 100;

private:
    void Received(CommandRequest* request);
    void RunWaiting();
    QByteArray Run(const CommandLine& command);

    Application& program_;
    QList<QPointer<CommandRequest>> queue_;
    QTimer retry_;
    bool running_ = false;
};

} // namespace quillet

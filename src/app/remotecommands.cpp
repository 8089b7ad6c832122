// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/remotecommands.h"

#include "app/application.h"
#include "platform/commandchannel.h"
#include "platform/eventpump.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace quillet {

namespace {

// One table serves both directions: EncodeRequest looks up the name of an action, DecodeRequest
// the action of a name, so a row added here is known to both. An action without a row cannot
// cross: it is encoded with no "command", and DecodeRequest turns that down.
const QList<std::pair<CommandLine::Action, QString>>& Names() {
    static const QList<std::pair<CommandLine::Action, QString>> names = {
        {CommandLine::Action::Show, QStringLiteral("show")},
        {CommandLine::Action::New, QStringLiteral("new")},
        {CommandLine::Action::Toggle, QStringLiteral("toggle")},
        {CommandLine::Action::Export, QStringLiteral("export")},
        {CommandLine::Action::Import, QStringLiteral("import")},
        {CommandLine::Action::SyncFolder, QStringLiteral("sync-folder")},
        {CommandLine::Action::NoSync, QStringLiteral("no-sync")},
    };
    return names;
}

// Resolves against the working folder of the process that calls it, so it has to run on the asking
// side: started in /home/a, "../b/x.txt" becomes "/home/b/x.txt".
QString Absolute(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

QByteArray EncodeRequest(const CommandLine& command) {
    QJsonObject o;
    for (const auto& [action, name] : Names()) {
        if (action == command.action) {
            o.insert(QStringLiteral("command"), name);
        }
    }
    if (command.action == CommandLine::Action::Export ||
        command.action == CommandLine::Action::SyncFolder) {
        o.insert(QStringLiteral("folder"), Absolute(command.folder));
    }
    if (command.action == CommandLine::Action::Import) {
        QJsonArray files;
        for (const QString& f : command.files) {
            files.append(Absolute(f));
        }
        o.insert(QStringLiteral("files"), files);
    }
    // Compact form holds no line breaks, and one inside a path is escaped, so the request stays a
    // single line.
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Gives either a command that passed every check or nothing; a half-filled one never gets out.
std::optional<CommandLine> DecodeRequest(const QByteArray& line) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        return std::nullopt;
    }
    const QJsonObject o = doc.object();
    const QString name = o.value(QStringLiteral("command")).toString();
    CommandLine c;
    // Error stands for "no name matched" until the loop finds one. A missing "command", or one
    // that is not a string, reads as an empty name and ends here too.
    c.action = CommandLine::Action::Error;
    for (const auto& [action, n] : Names()) {
        if (n == name) {
            c.action = action;
        }
    }
    if (c.action == CommandLine::Action::Error) {
        return std::nullopt;
    }
    if (c.action == CommandLine::Action::Export || c.action == CommandLine::Action::SyncFolder) {
        c.folder = o.value(QStringLiteral("folder")).toString();
        // A missing folder reads as an empty string, which is not absolute, so this one test
        // covers both cases.
        if (!QDir::isAbsolutePath(c.folder)) {
            return std::nullopt;
        }
    }
    if (c.action == CommandLine::Action::Import) {
        for (const QJsonValue& v : o.value(QStringLiteral("files")).toArray()) {
            // One bad entry refuses the whole request, so an import is never carried out for only
            // part of its files.
            if (!v.isString() || !QDir::isAbsolutePath(v.toString())) {
                return std::nullopt;
            }
            c.files.append(v.toString());
        }
        // Also catches "files" being absent or not an array, since both read as an empty array.
        if (c.files.isEmpty()) {
            return std::nullopt;
        }
    }
    return c;
}

QByteArray EncodeAnswer(bool ok, const QString& message) {
    QJsonObject o;
    o.insert(QStringLiteral("ok"), ok);
    o.insert(QStringLiteral("message"), message);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// "ok" must be a real boolean: {"ok":"true"} is refused, while {"ok":true} is accepted with an
// empty message.
std::optional<RemoteAnswer> DecodeAnswer(const QByteArray& line) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject() ||
        !doc.object().value(QStringLiteral("ok")).isBool()) {
        return std::nullopt;
    }
    return RemoteAnswer{doc.object().value(QStringLiteral("ok")).toBool(),
                        doc.object().value(QStringLiteral("message")).toString()};
}

RemoteCommands::RemoteCommands(CommandServer& server, Application& program, QObject* parent)
    : QObject(parent), program_(program) {
    // Both must hold: no event wait under way further up the stack, and no modal window open.
    canRunNow = [] { return !InsideEventWait() && !QApplication::activeModalWidget(); };
    retry_.setInterval(kRetryMs);
    connect(&retry_, &QTimer::timeout, this, &RemoteCommands::RunWaiting);
    connect(&server, &CommandServer::received, this, &RemoteCommands::Received);
}

void RemoteCommands::Received(CommandRequest* request) {
    queue_.append(request);
    // Not from inside the socket's own handler: the command may pump events itself.
    QTimer::singleShot(0, this, &RemoteCommands::RunWaiting);
}

void RemoteCommands::RunWaiting() {
    // Run may pump events, and a timer can then call this again. The inner call leaves at once;
    // the outer loop picks up whatever was queued meanwhile.
    if (running_) {
        return;
    }
    while (!queue_.isEmpty()) {
        // Asked before each request, not once for the whole queue, as the command just run may
        // have changed the answer.
        if (!canRunNow()) {
            // Looked at again only while something waits: no wakeups otherwise.
            retry_.start();
            return;
        }
        const QPointer<CommandRequest> request = queue_.takeFirst();
        // The queue does not keep requests alive: one destroyed while it waited reads as null and
        // is skipped.
        if (!request) {
            continue;
        }
        const auto command = DecodeRequest(request->Line());
        if (!command) {
            request->Answer(EncodeAnswer(false, tr("Quillet does not know that request.")));
            continue;
        }
        // An export or import nobody waits for any more is not done behind the user's back.
        const bool files = command->action == CommandLine::Action::Export ||
                           command->action == CommandLine::Action::Import;
        // The other commands run even when abandoned.
        if (files && request->Abandoned()) {
            request->Answer({});
            continue;
        }
        running_ = true;
        const QByteArray answer = Run(*command);
        running_ = false;
        // Checked again because the request may have been destroyed while Run pumped events.
        if (request) {
            request->Answer(answer);
        }
    }
    // Reached only with the queue empty; the early return above leaves the timer running.
    retry_.stop();
}

// Show and New report success as soon as the call returns; Toggle, Export, Import and SyncFolder
// pass on the result and message they get.
QByteArray RemoteCommands::Run(const CommandLine& command) {
    switch (command.action) {
    case CommandLine::Action::Show:
        program_.ShowBar();
        return EncodeAnswer(true, {});
    case CommandLine::Action::Toggle: {
        QString why;
        const bool done = program_.ToggleBar(&why);
        return EncodeAnswer(done, why);
    }
    case CommandLine::Action::New:
        program_.NewNote();
        return EncodeAnswer(true, {});
    case CommandLine::Action::Export: {
        const ExchangeOutcome out = program_.ExportNotesTo(command.folder);
        return EncodeAnswer(out.ok, out.message);
    }
    case CommandLine::Action::Import: {
        const ExchangeOutcome out = program_.ImportNotesFrom(command.files);
        return EncodeAnswer(out.ok, out.message);
    }
    case CommandLine::Action::SyncFolder: {
        QString message;
        const bool done = program_.SyncThrough(command.folder, &message);
        return EncodeAnswer(done, message);
    }
    case CommandLine::Action::NoSync:
        return EncodeAnswer(true, program_.StopSyncing());
    // DecodeRequest lets through only actions named in the table, and each of those has a case
    // above.
    default:
        return EncodeAnswer(false, tr("Quillet does not know that request."));
    }
}

} // namespace quillet

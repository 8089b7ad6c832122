// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application.h"
#include "app/commandline.h"
#include "app/remotecommands.h"
#include "platform/commandchannel.h"
#include "platform/nodumps.h"
#include "platform/singleinstance.h"
#include "platform/translations.h"
#include "store/options.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

#include <cstdio>
#include <memory>

namespace {

using quillet::CommandLine;
using Action = CommandLine::Action;

void Print(std::FILE* to, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to);
    std::fflush(to);
}

void Say(const QString& message) {
    if (!message.isEmpty()) {
        Print(stderr, QStringLiteral("quillet: ") + message + u'\n');
    }
}

// A native Wayland client can neither place itself at the screen edge nor stay on top, so the
// bar asks for the X11 platform wherever XWayland offers it, unless the user chose otherwise.
bool ChoosePlatform() {
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        return true;
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        Print(stderr, quillet::Catalogue::translate(
                          "quillet::CommandLine",
                          "Quillet needs a graphical desktop, but no X display is set (DISPLAY "
                          "is empty).\nStart it from your desktop session, or set DISPLAY.\n"));
        return false;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}

QStringList Arguments(int argc, char** argv) {
    QStringList args;
    for (int i = 0; i < argc; ++i) {
        args.append(QString::fromLocal8Bit(argv[i]));
    }
    return args;
}

QString StoreFolder() {
    return QFileInfo(quillet::SettingsStore::DefaultPath()).absolutePath();
}

// The bar itself: the program that holds the store's lock. `first` is what the start was
// asked to do once the bar is there.
int RunBar(int argc, char** argv, quillet::SingleInstance& instance, const CommandLine& command) {
    const Action first = command.action;
    if (!ChoosePlatform()) {
        return quillet::kExitFailed;
    }
    // Bound before the window system is even asked for: later starts queue up on it meanwhile.
    const int listenFd = instance.Listen();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillet"));
    QApplication::setQuitOnLastWindowClosed(false);
    quillet::InstallTranslations();
    if (listenFd < 0) {
        Say(quillet::Catalogue::translate("quillet::CommandLine",
                                          "%1; --show, --new and the others cannot reach this "
                                          "bar.")
                .arg(instance.Problem()));
    }
    quillet::Application program;
    if (first == Action::Show || first == Action::Toggle) {
        // Brought on screen however it was left, as "Show me" would, without hiding it first.
        quillet::WriteOptionSwitch(program.store(), quillet::Option::Visible, true);
    }
    if (!program.Start()) {
        return quillet::kExitFailed;
    }
    std::unique_ptr<quillet::CommandServer> server;
    std::unique_ptr<quillet::RemoteCommands> remote;
    if (listenFd >= 0) {
        server = std::make_unique<quillet::CommandServer>(listenFd);
        remote = std::make_unique<quillet::RemoteCommands>(*server, program);
    }
    program.StartSync(command);
    if (first == Action::New) {
        program.NewNote();
    }
    return app.exec();
}

// --export and --import with no bar running: the store is worked on here, under its lock.
int RunOffline(int argc, char** argv, const CommandLine& command) {
    QCoreApplication app(argc, argv);
    quillet::InstallTranslations();
    // Kept if the commit fails: a failed import must not be written behind the user's back
    // when the store object goes.
    auto store = std::make_unique<quillet::SettingsStore>(quillet::SettingsStore::DefaultPath());
    if (!store->SetAsidePath().isEmpty()) {
        Say(QCoreApplication::translate("quillet::CommandLine",
                                        "Your notes file could not be read (%1); it was kept as "
                                        "\"%2\". Nothing was done.")
                .arg(store->LoadProblem(), store->SetAsidePath()));
        return quillet::kExitFailed;
    }
    quillet::ExchangeOutcome out;
    if (command.action == Action::Export) {
        out = quillet::ExportNotes(*store, command.folder);
    } else {
        QString problem;
        const auto notes = quillet::ReadImportFiles(command.files, &problem);
        if (!notes) {
            Say(QCoreApplication::translate("quillet::CommandLine", "%1. Nothing was imported.")
                    .arg(problem));
            return quillet::kExitFailed;
        }
        out = quillet::AppendImportedNotes(*store, *notes);
        if (out.ok && !store->Commit()) {
            Say(QCoreApplication::translate(
                "quillet::CommandLine",
                "The notes file could not be written. Nothing was imported."));
            (void)store.release();
            return quillet::kExitFailed;
        }
    }
    (out.ok ? Print(stdout, out.message + u'\n') : Say(out.message));
    return out.ok ? quillet::kExitOk : quillet::kExitFailed;
}

// How long a request waits for the lock held by a program that is not listening yet (one just
// starting, or an export under way), before it says it cannot reach the holder.
constexpr int kReachTries = 50;
constexpr unsigned long kReachPauseMs = 100;

int RunRequest(int argc, char** argv, const CommandLine& command) {
    quillet::SingleInstance instance(StoreFolder());
    const bool files = command.action == Action::Export || command.action == Action::Import;
    const QByteArray request = quillet::EncodeRequest(command);
    for (int attempt = 0; attempt < kReachTries; ++attempt) {
        // No limit on the wait: a request waits in the bar while one of its windows waits for
        // the user, and is carried out then; giving up earlier would call it failed.
        const auto asked = quillet::CommandClient::Ask(instance.Folder(), request, -1, [] {
            Say(quillet::Catalogue::translate("quillet::CommandLine",
                                              "Quillet is busy (a window of it waits for an "
                                              "answer); the request goes on when it is free."));
        });
        if (asked.outcome == quillet::CommandClient::Outcome::Answered) {
            const auto answer = quillet::DecodeAnswer(asked.answer);
            if (!answer) {
                Say(quillet::Catalogue::translate(
                    "quillet::CommandLine",
                    "the running Quillet gave an answer it does not know."));
                return quillet::kExitFailed;
            }
            if (!answer->message.isEmpty()) {
                answer->ok ? Print(stdout, answer->message + u'\n') : Say(answer->message);
            }
            return answer->ok ? quillet::kExitOk : quillet::kExitFailed;
        }
        if (asked.outcome == quillet::CommandClient::Outcome::Failed) {
            Say(asked.problem + u'.');
            return quillet::kExitFailed;
        }
        switch (instance.TryAcquire()) {
        case quillet::SingleInstance::Outcome::Acquired:
            return files ? RunOffline(argc, argv, command) : RunBar(argc, argv, instance, command);
        case quillet::SingleInstance::Outcome::Refused:
            Say(instance.Problem() + u'.');
            return quillet::kExitFailed;
        case quillet::SingleInstance::Outcome::Busy:
            QThread::msleep(kReachPauseMs);
            break;
        }
    }
    Say(quillet::Catalogue::translate("quillet::CommandLine",
                                      "Quillet runs on this store in another session, which "
                                      "cannot be reached from here (another machine sharing the "
                                      "home folder?)."));
    return quillet::kExitFailed;
}

int RunPlainStart(int argc, char** argv) {
    quillet::SingleInstance instance(StoreFolder());
    switch (instance.TryAcquire()) {
    case quillet::SingleInstance::Outcome::Acquired:
        return RunBar(argc, argv, instance, CommandLine());
    case quillet::SingleInstance::Outcome::Busy:
        // The bar runs already: this start ends at once, silently, touching nothing.
        return quillet::kExitOk;
    case quillet::SingleInstance::Outcome::Refused:
        break;
    }
    const QString why = quillet::Catalogue::translate("quillet::CommandLine",
                                                      "Quillet cannot start: %1. It keeps your "
                                                      "notes only in a folder that is yours alone.")
                            .arg(instance.Problem());
    Say(why);
    // Started from a menu, nobody reads the terminal: say it on the screen too.
    if (ChoosePlatform()) {
        QApplication app(argc, argv);
        quillet::InstallTranslations();
        quillet::SystemDialogs().MessageBox(nullptr, why, quillet::Dialogs::Icon::Stop,
                                            quillet::Dialogs::Buttons::Ok);
    }
    return quillet::kExitFailed;
}

// --help and a command line that makes no sense: the parser's own words ("Usage:", "Unknown
// option") come from Qt's catalogue, which takes an application object. None of it needs a
// display.
int RunUsage(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    quillet::InstallTranslations();
    const CommandLine command = quillet::ParseCommandLine(Arguments(argc, argv));
    if (command.action == Action::Help) {
        Print(stdout, quillet::UsageText());
        return quillet::kExitOk;
    }
    Print(stderr, QStringLiteral("quillet: ") + command.error + u'\n' + quillet::UsageText());
    return quillet::kExitUsage;
}

} // namespace

int main(int argc, char** argv) {
    // Before anything is read: no dump of this process may ever hold a note or a password.
    quillet::ForbidMemoryDumps();
    const CommandLine command = quillet::ParseCommandLine(Arguments(argc, argv));
    switch (command.action) {
    case Action::Help:
    case Action::Error:
        return RunUsage(argc, argv);
    case Action::Version:
        Print(stdout, quillet::VersionText());
        return quillet::kExitOk;
    case Action::Start:
        return RunPlainStart(argc, argv);
    default:
        return RunRequest(argc, argv, command);
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace quillet {

// What the program was asked to do on its command line. Nothing here needs a display, the
// store or the single-instance lock.
struct CommandLine {
    enum class Action {
        Start,   // no option: the bar, or nothing when it already runs on this store
        Help,    // print the usage and end
        Version, // print the version and end
        Error,   // print `error` and the usage, end with status 2
        Show,
        New,
        Toggle,
        Export,
        Import,
        SyncFolder, // sync the notes through `folder` from now on
        NoSync,     // stop syncing them
    };
    Action action = Action::Start;
    QString error;
    QString folder;    // for Export and SyncFolder
    QStringList files; // for Import
};

CommandLine ParseCommandLine(const QStringList& arguments);
QString UsageText();
QString VersionText();

// Exit statuses of the command line.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

} // namespace quillet

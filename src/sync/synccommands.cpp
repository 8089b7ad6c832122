// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/synccommands.h"

#include "bar/main.h"
#include "platform/dialogs.h"
#include "store/options.h"
#include "store/settingsstore.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace quillet {

SyncCommands::SyncCommands(Main& bar, QObject* parent)
    : QObject(parent), bar_(bar), folder_(*bar.services().store) {
    connect(bar_.mnuSync, &QAction::triggered, this, [this] {
        // The item's own toggle is undone: the mark tells whether notes are synced.
        ShowState();
        mnuSync_Click();
    });
    folder_.SetDates(bar_.services().dates);
    connect(&folder_, &sync::SyncFolder::problem, this, &SyncCommands::Tell);
}

SyncCommands::~SyncCommands() = default;

void SyncCommands::ShowState() {
    bar_.mnuSync->setChecked(folder_.IsOn());
}

void SyncCommands::mnuSync_Click() {
    Dialogs& dialogs = *bar_.services().dialogs;
    QString start = QDir::homePath();
    if (folder_.IsOn()) {
        const auto answer = dialogs.MessageBox(
            &bar_,
            tr("Your notes are synced through the folder \"%1\". Choose another "
               "folder, or stop syncing them here? The notes stay as they are on "
               "this machine either way.")
                .arg(folder_.Path()),
            Dialogs::Icon::Question, Dialogs::Buttons::OtherFolderStopCancel);
        if (answer == Dialogs::Answer::Stop) {
            StopSyncing();
            return;
        }
        if (answer != Dialogs::Answer::OtherFolder) {
            return;
        }
        start = folder_.Path();
    }
    const QString chosen = dialogs.ChooseFolder(&bar_, start);
    if (!chosen.isEmpty()) {
        SyncThrough(chosen);
    }
}

bool SyncCommands::SyncThrough(const QString& path) {
    const QString refused = Use(path);
    if (!refused.isEmpty()) {
        bar_.services().dialogs->MessageBox(&bar_, refused, Dialogs::Icon::Stop,
                                            Dialogs::Buttons::Ok);
        return false;
    }
    return true;
}

QString SyncCommands::Use(const QString& path) {
    // A link the user chose themselves leads to the folder they mean: that folder is kept. One
    // found later in its place is refused, as every link on the way to the notes is.
    const QFileInfo info(path);
    const QString real = info.exists() ? info.canonicalFilePath() : path;
    const QString refused = folder_.Start(real);
    if (!refused.isEmpty()) {
        ShowState();
        return tr("Quillet cannot sync your notes through the folder \"%1\": %2. "
                  "Choose a folder of your own that only you can open.")
            .arg(QDir::cleanPath(path), refused);
    }
    WriteOption(*bar_.services().store, Option::SyncFolder, folder_.Path());
    ShowState();
    return {};
}

void SyncCommands::StopSyncing() {
    folder_.Stop();
    DeleteOption(*bar_.services().store, Option::SyncFolder);
    ShowState();
}

void SyncCommands::Resume() {
    const QString path = ReadOption(*bar_.services().store, Option::SyncFolder);
    if (path.isEmpty()) {
        return;
    }
    // A folder that is not there now (a drive not mounted) is not made anew in its place: the
    // notes wait here until it is back and the sync is chosen again.
    const QString refused = folder_.Start(path, false);
    if (!refused.isEmpty()) {
        Tell(tr("Your notes are not synced through the folder \"%1\" now: %2. They "
                "are kept here; start Quillet again once the folder is back, or "
                "choose another with Options > \"Sync Folder\u2026\".")
                 .arg(path, refused));
    }
    ShowState();
}

void SyncCommands::Tell(const QString& text) {
    // Told once the command that found it has finished: never from inside a pass.
    QTimer::singleShot(0, &bar_, [this, text] {
        bar_.services().dialogs->MessageBox(&bar_, text, Dialogs::Icon::Stop, Dialogs::Buttons::Ok);
    });
}

} // namespace quillet

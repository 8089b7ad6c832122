// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sync/syncfolder.h"

#include <QObject>
#include <QString>

namespace quillet {

class Main;

// "Sync Folder…" in the bar's Options: choosing the folder this machine syncs its notes through,
// another one, or none. The choice is an option of this machine; the item is checked while the
// notes are synced. What the sync finds wrong is told here too.
class SyncCommands final : public QObject {
    Q_OBJECT
public:
    explicit SyncCommands(Main& bar, QObject* parent = nullptr);
    ~SyncCommands() override;

    void mnuSync_Click();
    // Syncs through `path` from now on and keeps it as the choice. False, after telling the user
    // why, when the folder cannot be used: what was chosen before stays.
    bool SyncThrough(const QString& path);
    // The same, telling nobody: empty when it syncs, otherwise what to tell the user.
    QString Use(const QString& path);
    void StopSyncing();
    // Goes on syncing through the folder chosen before, if any: at start-up.
    void Resume();

    sync::SyncFolder& folder() { return folder_; }

private:
    void Tell(const QString& text);
    void ShowState();

    Main& bar_;
    sync::SyncFolder folder_;
};

} // namespace quillet

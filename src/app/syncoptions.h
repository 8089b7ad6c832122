#pragma once

#include <QString>
#include <QStringList>

namespace quillet {

// What the command line asks of the sync folder: "--sync-folder DIR" syncs through DIR from now
// on, "--no-sync" stops syncing; the choice is kept, as "Sync Folder…" keeps it. Other arguments
// are not looked at here.
struct SyncRequest {
    enum class Kind { None, Folder, Off, Error };
    Kind kind = Kind::None;
    QString folder;
    QString error;
};

SyncRequest ParseSyncOptions(const QStringList& arguments);

} // namespace quillet

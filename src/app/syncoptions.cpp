/*
 * Scans the arguments once for the two sync options and returns a single request: Kind::None if
 * neither is there, Kind::Error with a message if they are misused.
 */
#include "app/syncoptions.h"

namespace quillet {

namespace {

const QString kFolder = QStringLiteral("--sync-folder");
const QString kOff = QStringLiteral("--no-sync");

SyncRequest Error(const QString& why) {
    return {SyncRequest::Kind::Error, {}, why};
}

} // namespace

SyncRequest ParseSyncOptions(const QStringList& arguments) {
    SyncRequest r;
    int given = 0;
    // Starts at 1 because the first argument is the program's own name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--")) {
            break;
        }
        if (a == kOff) {
            r.kind = SyncRequest::Kind::Off;
            ++given;
        } else if (a == kFolder || a.startsWith(kFolder + u'=')) {
            QString folder;
            if (a == kFolder) {
                if (i + 1 >= arguments.size()) {
                    return Error(QStringLiteral("--sync-folder needs a folder."));
                }
                // The next argument is taken as the folder whatever it looks like, even
                // "--no-sync", and the loop then skips it.
                folder = arguments[++i];
            } else {
                folder = a.mid(kFolder.size() + 1);
            }
            if (folder.isEmpty()) {
                return Error(QStringLiteral("--sync-folder needs a folder."));
            }
            r.kind = SyncRequest::Kind::Folder;
            r.folder = folder;
            ++given;
        }
    }
    // Repeats count too: "--no-sync --no-sync" makes 2 and is refused.
    if (given > 1) {
        return Error(QStringLiteral("Give one of --sync-folder and --no-sync, once."));
    }
    return r;
}

} // namespace quillet

// SPDX-License-Identifier: GPL-3.0-or-later
#include "scratch.h"

#include <QDir>
#include <QTemporaryDir>

namespace quillet::fuzz {

QString FreshScratchFolder() {
    // One temporary folder serves the whole process, and its destructor deletes it at exit.
    static QTemporaryDir dir = [] {
        const QString shm = QStringLiteral("/dev/shm");
        if (QFileInfo(shm).isDir() && QFileInfo(shm).isWritable()) {
            return QTemporaryDir(shm + QLatin1String("/quillet-fuzz-XXXXXX"));
        }
        return QTemporaryDir();
    }();
    QDir folder(dir.filePath(QStringLiteral("Quillet")));
    // Deletes what earlier callers wrote, so files in the folder last only until the next call.
    folder.removeRecursively();
    QDir().mkpath(folder.path());
    return folder.path();
}

} // namespace quillet::fuzz

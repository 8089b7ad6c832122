// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quillet::test {

// Puts this process into a mount namespace of its own, so that it can mount small file systems
// and make them full or read-only without touching the machine's mounts. Root may do that
// directly (and root ignores permission bits, so a read-only folder needs a read-only mount);
// other users go through a user namespace. Must run before the process starts any thread.
// False, with the reason, where the system allows neither.
bool EnterPrivateMountNamespace(QString* why);

// A tmpfs of a given size mounted on a folder for the lifetime of the object.
class SmallDisk {
public:
    SmallDisk(QString folder, qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool IsMounted() const { return mounted_; }
    QString Folder() const { return folder_; }
    // Takes every free byte with a filler file; Free() gives them back.
    bool Fill();
    void Free();
    bool SetReadOnly(bool readOnly);
    qint64 FreeBytes() const;

private:
    QString folder_;
    qint64 bytes_;
    bool mounted_ = false;
};

} // namespace quillet::test

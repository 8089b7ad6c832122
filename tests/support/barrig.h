// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bar/main.h"
#include "bar/motion.h"
#include "shared/fakes/fakeservices.h"
#include "store/settingsstore.h"

#include <QTemporaryDir>

#include <memory>

namespace quillet::test {

// A bar on a temporary store with the stand-in services (fake clock, dialogs, stacking and a
// 1024 x 768 screen). Exits are recorded instead of ending the test process; motions play at once.
class BarRig : public FakeServices {
public:
    // On a store of its own in a temporary folder, or on the given file. The password hash
    // works at `kdf` (a memory ceiling in it makes every hash fail, as under a shortage).
    explicit BarRig(const QString& storePath = {}, KdfCost kdf = KdfCost::Minimal());
    ~BarRig();

    QString StorePath() const {
        return path_.isEmpty() ? dir_.filePath(QStringLiteral("Quillet v1.0.ini")) : path_;
    }
    SettingsStore& store() { return *store_; }
    Main& bar() { return *main_; }
    const Services& services() const { return services_; }

    // A fresh bar (and store object) on the same file, as a restart would make.
    Main& Restart();
    Main::StartEnd Load();

    int exits = 0;
    // Motions happen at once; the bar owns it, a restart makes a new one.
    InstantPlayer* player = nullptr;

private:
    void Make();

    QTemporaryDir dir_;
    QString path_;
    KdfCost kdf_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<Main> main_;
    Services services_;
};

} // namespace quillet::test

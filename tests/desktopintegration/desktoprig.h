// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/desktopintegration.h"
#include "platform/autorunentry.h"
#include "platform/fakes/faketray.h"
#include "platform/fakes/fixeduptime.h"
#include "platform/fakes/recordinglinks.h"
#include "support/barrig.h"

#include <memory>

namespace quillet::test {

// A bar on a temporary store with the desktop integration hooked in, on a fake notification
// area, recorded links, a set up-time and the real autorun entry (tests point
// XDG_CONFIG_HOME at a temporary folder).
class DesktopRig {
public:
    explicit DesktopRig(bool trayAvailable = true) {
        tray.available = trayAvailable;
        Hook();
    }
    ~DesktopRig() { desktop.reset(); }

    Main& bar() { return rig.bar(); }
    SettingsStore& store() { return rig.store(); }
    QString Option(const char* key) {
        return store().ReadValue(QStringLiteral("Options"), QString::fromLatin1(key),
                                 QStringLiteral("<missing>"));
    }
    void SetOption(const char* key, const QString& value) {
        store().WriteValue(QStringLiteral("Options"), QString::fromLatin1(key), value);
    }
    Main::StartEnd Load() { return rig.Load(); }
    // A fresh program on the same store, as the next start would make.
    void Restart() {
        desktop.reset();
        rig.Restart();
        Hook();
    }

    BarRig rig;
    FakeTray tray;
    RecordingLinks links;
    FixedUptime uptime;
    XdgAutorunEntry autorunEntry;
    QString programPath = QStringLiteral("/opt/quillet/bin/quillet");
    std::unique_ptr<DesktopIntegration> desktop;

private:
    void Hook() {
        DesktopSeams seams;
        seams.tray = &tray;
        seams.links = &links;
        seams.uptime = &uptime;
        seams.autorunEntry = &autorunEntry;
        seams.programPath = programPath;
        desktop = std::make_unique<DesktopIntegration>(rig.bar(), seams);
        desktop->LoadAbout();
    }
};

} // namespace quillet::test

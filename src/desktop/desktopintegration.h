// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/aboutbox.h"
#include "desktop/autorun.h"
#include "desktop/traycommands.h"
#include "desktop/usagestatistics.h"

#include <QObject>
#include <QString>

namespace quillet {

class LinkOpener;
class AutorunEntry;
class Main;
class TrayIcon;
class Uptime;

// The desktop's services the desktop integration needs beyond those every window gets.
struct DesktopSeams {
    TrayIcon* tray = nullptr;
    LinkOpener* links = nullptr;
    Uptime* uptime = nullptr;
    AutorunEntry* autorunEntry = nullptr;
    // The running program, as the autorun entry is to start it.
    QString programPath;
};

// Tray icon and hiding, the About dialog, usage statistics and autorun, hooked into the bar.
class DesktopIntegration final : public QObject {
public:
    DesktopIntegration(Main& bar, const DesktopSeams& seams, QObject* parent = nullptr);
    ~DesktopIntegration() override;

    // Loads the About dialog, hidden, as start-up does; the program does it once the bar is on
    // the screen, since nothing of the bar's first picture needs it.
    void LoadAbout() { about_.Load(); }

    TrayCommands& tray() { return tray_; }
    AboutBox& about() { return about_; }
    UsageStatistics& statistics() { return statistics_; }
    Autorun& autorun() { return autorun_; }

private:
    void Connect();

    Main& bar_;
    TrayCommands tray_;
    AboutBox about_;
    UsageStatistics statistics_;
    Autorun autorun_;
};

} // namespace quillet

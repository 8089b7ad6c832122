// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/desktopintegration.h"

#include "bar/main.h"

#include <QAction>

namespace quillet {

// The four pointers in seams are dereferenced here, so none may be null. about_ is declared before
// statistics_, which is handed a reference to it.
DesktopIntegration::DesktopIntegration(Main& bar, const DesktopSeams& seams, QObject* parent)
    : QObject(parent), bar_(bar), tray_(bar, *seams.tray), about_(bar.services(), *seams.links),
      statistics_(bar, *seams.uptime, about_),
      autorun_(bar, *seams.autorunEntry, seams.programPath) {
    Connect();
}

DesktopIntegration::~DesktopIntegration() {
    // The command captures this, so it must not stay behind in the bar, which must still exist
    // here.
    bar_.hideCommand = nullptr;
}

void DesktopIntegration::Connect() {
    bar_.hideCommand = [this] { tray_.mnuHide_Click(); };
    connect(bar_.mnuShow, &QAction::triggered, &tray_, &TrayCommands::mnuShow_Click);
    connect(bar_.mnuAbout, &QAction::triggered, this, [this] { about_.mnuAbout_Click(); });
    connect(bar_.mnuUS, &QAction::triggered, &statistics_, &UsageStatistics::mnuUS_Click);
    connect(&bar_.stat_tmr, &QTimer::timeout, &statistics_, &UsageStatistics::stat_tmr_Timer);
    connect(bar_.mnuAutorun, &QAction::triggered, this, [this] {
        // The action toggled its own mark already; the command decides from the old state.
        bar_.mnuAutorun->setChecked(!bar_.mnuAutorun->isChecked());
        // Clicking an unchecked item checks it; unchecked again, it makes the command switch on,
        // and the mark returns only once the entry is written.
        autorun_.mnuAutorun_Click();
    });
}

} // namespace quillet

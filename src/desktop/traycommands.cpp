// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/traycommands.h"

#include "bar/artwork.h"
#include "bar/main.h"
#include "platform/stacking.h"
#include "store/options.h"

#include <QAction>
#include <QMenu>

namespace quillet {

namespace {
void WriteVisible(Main& bar, bool visible) {
    WriteOptionSwitch(*bar.services().store, Option::Visible, visible);
}
} // namespace

TrayCommands::TrayCommands(Main& bar, TrayIcon& tray, QObject* parent)
    : QObject(parent), bar_(bar), tray_(tray) {
    trayWait.setObjectName(QStringLiteral("trayWait"));
    trayWait.setInterval(kWaitMs);
    trayWait.setSingleShot(true);
    connect(&trayWait, &QTimer::timeout, this, &TrayCommands::TrayWaitOver);
    connect(&tray_, &TrayIcon::pressed, this, &TrayCommands::Form_MouseMove);
    connect(&tray_, &TrayIcon::availabilityChanged, this, &TrayCommands::TrayChanged);
    TrayChanged();
}

void TrayCommands::mnuHide_Click() {
    bar_.SlideOut();
    bar_.hide();
    hidden_ = true;
    WriteVisible(bar_, false);
    // The bar's own picture, at every size a notification area may ask for.
    tray_.Add(Artwork::AppIcon(), QString());
    TrayChanged();
}

void TrayCommands::mnuShow_Click() {
    hidden_ = false;
    trayWait.stop();
    BringBack();
    WriteVisible(bar_, true);
}

void TrayCommands::Form_MouseMove(TrayIcon::Button button, QPoint global) {
    if (button != TrayIcon::Button::Right) {
        return;
    }
    QMenu* menu = bar_.mnuPopUp3;
    menu->ensurePolished();
    menu->popup(QPoint(global.x() - menu->sizeHint().width(), global.y()));
}

void TrayCommands::TrayChanged() {
    const bool available = tray_.IsAvailable();
    bar_.mnuHide->setEnabled(available);
    if (available) {
        trayWait.stop();
    } else if (hidden_ && !trayWait.isActive()) {
        trayWait.start();
    }
}

void TrayCommands::TrayWaitOver() {
    if (!hidden_ || tray_.IsAvailable()) {
        return;
    }
    // Shown for this run only: Option::Visible keeps the user's choice for a start with a tray.
    hidden_ = false;
    BringBack();
}

void TrayCommands::BringBack() {
    // Window managers drop a window's states when it is hidden; taskbars read them at mapping.
    if (!bar_.isVisible()) {
        SetSkipTaskbar(&bar_);
    }
    bar_.SlideIn(true);
}

} // namespace quillet

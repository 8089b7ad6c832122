// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/trayicon.h"

#include <QObject>
#include <QTimer>

namespace quillet {

class Main;

// Hiding the bar into its icon in the notification area and bringing it back from there.
// The bar must stay reachable: without a notification area "Hide me" is disabled, and a bar
// hidden while none is there comes back on screen after a short wait for one.
class TrayCommands final : public QObject {
    Q_OBJECT
public:
    TrayCommands(Main& bar, TrayIcon& tray, QObject* parent = nullptr);

    void mnuHide_Click();
    void mnuShow_Click();
    // Mouse activity on the icon: a right-button press opens the tray menu at the pointer.
    void Form_MouseMove(TrayIcon::Button button, QPoint global);

    // A notification area came or went (or the bar was just hidden): "Hide me" is offered only
    // where there is one, and a bar hidden without one starts waiting for it.
    void TrayChanged();
    // The wait for a notification area is over.
    void TrayWaitOver();
    // Hidden by "Hide me" (or a start stored as hidden) and not brought back since.
    bool IsHidden() const { return hidden_; }

    // How long a hidden bar waits for a notification area.
    static constexpr int kWaitMs = 5000;
    QTimer trayWait;

private:
    void BringBack();

    Main& bar_;
    TrayIcon& tray_;
    bool hidden_ = false;
};

} // namespace quillet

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

    // Looks whether a notification area is there (nothing announces one) and acts on it.
    void PollTray();
    // The wait for a notification area is over.
    void TrayWaitOver();
    // Hidden by "Hide me" (or a start stored as hidden) and not brought back since.
    bool IsHidden() const { return hidden_; }

    // How often the notification area is looked for, and how long a hidden bar waits for one.
    static constexpr int kPollMs = 1000;
    static constexpr int kWaitMs = 5000;
    QTimer trayPoll;
    QTimer trayWait;

private:
    void BringBack();

    Main& bar_;
    TrayIcon& tray_;
    bool hidden_ = false;
};

} // namespace quillet

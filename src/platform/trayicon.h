// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractNativeEventFilter>
#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <memory>

class QSystemTrayIcon;

namespace quillet {

// One icon of this program in the desktop's notification area.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    enum class Button { Left, Right, Middle, Double };

    using QObject::QObject;
    // Whether a notification area is there to hold an icon right now.
    virtual bool IsAvailable() const = 0;
    // Puts the icon in the notification area. While it is there a second call changes nothing,
    // so there is never more than one icon.
    virtual void Add(const QIcon& icon, const QString& tip) = 0;
    virtual bool IsAdded() const = 0;

signals:
    // A mouse button went down on the icon (or it was double-clicked), the pointer at `global`.
    void pressed(quillet::TrayIcon::Button button, QPoint global);
    // A notification area came or went.
    void availabilityChanged(bool available);
};

// The notification area of the X desktop: a host announces itself by taking the selection
// _NET_SYSTEM_TRAY_S<screen> and sending MANAGER to the root window, and it is gone when the
// selection's owner window is destroyed. Both arrive as X events, so nothing is polled and an
// idle bar is not woken. Elsewhere (no X server) the answer is asked for once a second.
class SystemTray final : public TrayIcon, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit SystemTray(QObject* parent = nullptr);
    ~SystemTray() override;
    bool IsAvailable() const override { return available_; }
    void Add(const QIcon& icon, const QString& tip) override;
    bool IsAdded() const override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    bool WatchX();
    // Looks at the selection's owner again and says so when the answer changed.
    void LookForHost();
    bool HostThere();

    std::unique_ptr<QSystemTrayIcon> icon_;
    bool available_ = false;
    bool lookPending_ = false;
    QTimer poll_;
    // The X side; empty when the program does not run on X.
    struct X;
    std::unique_ptr<X> x_;
};

} // namespace quillet

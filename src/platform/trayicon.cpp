#include "platform/trayicon.h"

#include <QCursor>
#include <QSystemTrayIcon>

namespace quillet {

SystemTray::SystemTray(QObject* parent) : TrayIcon(parent) {}

SystemTray::~SystemTray() = default;

bool SystemTray::IsAvailable() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void SystemTray::Add(const QIcon& icon, const QString& tip) {
    if (icon_) {
        return;
    }
    icon_ = std::make_unique<QSystemTrayIcon>(icon);
    icon_->setToolTip(tip);
    // No context menu is set on the icon: the program opens its own menu where it wants it.
    connect(icon_.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                const QPoint at = QCursor::pos();
                switch (reason) {
                case QSystemTrayIcon::Context:
                    emit pressed(Button::Right, at);
                    break;
                case QSystemTrayIcon::Trigger:
                    emit pressed(Button::Left, at);
                    break;
                case QSystemTrayIcon::MiddleClick:
                    emit pressed(Button::Middle, at);
                    break;
                case QSystemTrayIcon::DoubleClick:
                    emit pressed(Button::Double, at);
                    break;
                case QSystemTrayIcon::Unknown:
                    break;
                }
            });
    // Shown also when no notification area exists yet: the icon embeds itself once one appears.
    icon_->show();
}

bool SystemTray::IsAdded() const {
    return icon_ != nullptr;
}

} // namespace quillet

#pragma once

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QString>

#include <memory>

class QSystemTrayIcon;

namespace quillet {

// One icon of this program in the desktop's notification area.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    enum class Button { Left, Right, Middle, Double };

    using QObject::QObject;
    // Whether a notification area is there to hold an icon right now. Nothing announces a
    // change, so callers ask again from time to time.
    virtual bool IsAvailable() const = 0;
    // Puts the icon in the notification area. While it is there a second call changes nothing,
    // so there is never more than one icon.
    virtual void Add(const QIcon& icon, const QString& tip) = 0;
    virtual bool IsAdded() const = 0;

signals:
    // A mouse button went down on the icon (or it was double-clicked), the pointer at `global`.
    void pressed(quillet::TrayIcon::Button button, QPoint global);
};

class SystemTray final : public TrayIcon {
    Q_OBJECT
public:
    explicit SystemTray(QObject* parent = nullptr);
    ~SystemTray() override;
    bool IsAvailable() const override;
    void Add(const QIcon& icon, const QString& tip) override;
    bool IsAdded() const override;

private:
    std::unique_ptr<QSystemTrayIcon> icon_;
};

} // namespace quillet

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/trayicon.h"

#include "platform/xatoms.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QSystemTrayIcon>

#include <xcb/xcb.h>

#include <cstdlib>

namespace quillet {

namespace {

// The screen of DISPLAY (":0.1" is screen 1), the one whose notification area Qt docks into.
int ScreenOfDisplay() {
    const QByteArray display = qgetenv("DISPLAY");
    const qsizetype colon = display.lastIndexOf(':');
    const qsizetype dot = display.indexOf('.', colon < 0 ? 0 : colon);
    return dot < 0 ? 0 : display.mid(dot + 1).toInt();
}

} // namespace

struct SystemTray::X {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_atom_t selection = XCB_ATOM_NONE;
    xcb_atom_t manager = XCB_ATOM_NONE;
    xcb_window_t owner = XCB_WINDOW_NONE;
};

SystemTray::SystemTray(QObject* parent) : TrayIcon(parent) {
    if (WatchX()) {
        available_ = HostThere();
        return;
    }
    // No events to learn it from: look every second, as a host may come at any time.
    available_ = QSystemTrayIcon::isSystemTrayAvailable();
    poll_.setInterval(1000);
    connect(&poll_, &QTimer::timeout, this, &SystemTray::LookForHost);
    poll_.start();
}

SystemTray::~SystemTray() {
    if (x_ && QCoreApplication::instance()) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

bool SystemTray::WatchX() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || QGuiApplication::platformName() != QLatin1String("xcb")) {
        return false;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int n = ScreenOfDisplay(); n > 0 && screens.rem > 1; --n) {
        xcb_screen_next(&screens);
    }
    if (!screens.data) {
        return false;
    }
    x_ = std::make_unique<X>();
    x_->connection = c;
    x_->root = screens.data->root;
    x_->selection = XAtom(c, "_NET_SYSTEM_TRAY_S" + QByteArray::number(ScreenOfDisplay()));
    x_->manager = XAtom(c, "MANAGER");
    // MANAGER is sent to the root window for those listening to its structure; the toolkit
    // listens there already, and whatever else it listens to stays as it is.
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, x_->root), nullptr);
    const uint32_t mask =
        (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    std::free(attributes);
    xcb_change_window_attributes(c, x_->root, XCB_CW_EVENT_MASK, &mask);
    QCoreApplication::instance()->installNativeEventFilter(this);
    return true;
}

bool SystemTray::HostThere() {
    if (!x_) {
        return QSystemTrayIcon::isSystemTrayAvailable();
    }
    xcb_connection_t* c = x_->connection;
    // An owner may go between asking for it and listening to it: then ask again.
    for (int tries = 0; tries < 3; ++tries) {
        xcb_get_selection_owner_reply_t* reply =
            xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, x_->selection), nullptr);
        x_->owner = reply ? reply->owner : xcb_window_t(XCB_WINDOW_NONE);
        std::free(reply);
        if (x_->owner == XCB_WINDOW_NONE) {
            break;
        }
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_generic_error_t* error = xcb_request_check(
            c, xcb_change_window_attributes_checked(c, x_->owner, XCB_CW_EVENT_MASK, &mask));
        if (!error) {
            break;
        }
        std::free(error);
        x_->owner = XCB_WINDOW_NONE;
    }
    // A desktop whose notification area speaks D-Bus instead, where the toolkit finds one.
    return x_->owner != XCB_WINDOW_NONE || QSystemTrayIcon::isSystemTrayAvailable();
}

void SystemTray::LookForHost() {
    lookPending_ = false;
    const bool available = HostThere();
    if (available != available_) {
        available_ = available;
        emit availabilityChanged(available);
    }
}

bool SystemTray::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (!x_ || eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    bool news = false;
    switch (event->response_type & 0x7f) {
    case XCB_CLIENT_MESSAGE: {
        const auto* m = static_cast<const xcb_client_message_event_t*>(message);
        news =
            m->window == x_->root && m->type == x_->manager && m->data.data32[1] == x_->selection;
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
        news = x_->owner != XCB_WINDOW_NONE && destroyed->window == x_->owner;
        break;
    }
    default:
        break;
    }
    // Looked at once the toolkit has seen the event too (its icon docks on the same news),
    // and never inside its event handling.
    if (news && !lookPending_) {
        lookPending_ = true;
        QMetaObject::invokeMethod(this, &SystemTray::LookForHost, Qt::QueuedConnection);
    }
    return false;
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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/stacking.h"

#include "platform/xatoms.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

namespace quillet {

void SystemStacking::SetTopmost(QWidget* window, bool topmost) {
    if (!window) {
        return;
    }
    // A window not yet created simply starts with the flag. On a created one the QWindow's flag
    // sends _NET_WM_STATE_ABOVE; QWidget::setWindowFlag would destroy and recreate it instead.
    if (!window->testAttribute(Qt::WA_WState_Created)) {
        window->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
        return;
    }
    if (QWindow* w = window->windowHandle()) {
        w->setFlag(Qt::WindowStaysOnTopHint, topmost);
    }
    // The widget is told too, without a new native window, so that anything it later does with
    // its flags keeps the choice.
    window->overrideWindowFlags(window->windowFlags().setFlag(Qt::WindowStaysOnTopHint, topmost));
}

bool SystemStacking::IsTopmost(const QWidget* window) const {
    const QWindow* w = window ? window->windowHandle() : nullptr;
    return w && w->flags().testFlag(Qt::WindowStaysOnTopHint);
}

namespace {

// Asks for the two states on the window as it is now. Before the window manager manages it, the
// property is read at map time; once it does, only the client message counts. Both are sent, so
// whichever the window manager is doing, the states hold.
void AssertSkipTaskbar(xcb_connection_t* c, xcb_window_t root, xcb_window_t id) {
    const xcb_atom_t state = XAtom(c, "_NET_WM_STATE");
    const xcb_atom_t atoms[] = {XAtom(c, "_NET_WM_STATE_SKIP_TASKBAR"),
                                XAtom(c, "_NET_WM_STATE_SKIP_PAGER")};
    xcb_change_property(c, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 2, atoms);
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = id;
    event.type = state;
    event.data.data32[0] = 1; // add
    event.data.data32[1] = atoms[0];
    event.data.data32[2] = atoms[1];
    event.data.data32[3] = 1; // from an application
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

// Asks for the window on every workspace: the property counts before the window manager manages
// the window, the client message once it does.
void AssertAllDesktops(xcb_connection_t* c, xcb_window_t root, xcb_window_t id) {
    const xcb_atom_t desktop = XAtom(c, "_NET_WM_DESKTOP");
    const uint32_t all = 0xFFFFFFFFu;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, desktop, XCB_ATOM_CARDINAL, 32, 1, &all);
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = id;
    event.type = desktop;
    event.data.data32[0] = all;
    event.data.data32[1] = 1; // from an application
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

using Assertion = void (*)(xcb_connection_t*, xcb_window_t, xcb_window_t);

// Asks now and at every later show, on the native window of the moment.
void AssertAtEveryShow(QWidget* window, Assertion assertion) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // The offscreen platform answers for X11 too, without a connection.
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!window || !c || QGuiApplication::platformName() != QLatin1String("xcb")) {
        return;
    }
    window->winId();
    QWindow* handle = window->windowHandle();
    if (!handle) {
        return;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t root = screen ? screen->root : xcb_window_t(XCB_WINDOW_NONE);
    // The window manager forgets the states when the window is hidden, and Qt makes a new native
    // window at the next show after the stays-on-top flag changed: ask again at every show, on
    // the native window of the moment (the widget's own winId() is not told of a new one).
    auto ask = [c, root, handle, assertion] { assertion(c, root, xcb_window_t(handle->winId())); };
    ask();
    // visibleChanged comes before the native window is made and mapped: ask right after.
    QObject::connect(handle, &QWindow::visibleChanged, handle, [handle, ask](bool visible) {
        if (visible) {
            QTimer::singleShot(0, handle, ask);
        }
    });
}

} // namespace

void SetOnAllDesktops(QWidget* window) {
    AssertAtEveryShow(window, &AssertAllDesktops);
}

void SetSkipTaskbar(QWidget* window) {
    AssertAtEveryShow(window, &AssertSkipTaskbar);
}

} // namespace quillet

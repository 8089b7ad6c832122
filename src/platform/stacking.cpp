#include "platform/stacking.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QWidget>
#include <QWindow>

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
}

bool SystemStacking::IsTopmost(const QWidget* window) const {
    const QWindow* w = window ? window->windowHandle() : nullptr;
    return w && w->flags().testFlag(Qt::WindowStaysOnTopHint);
}

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name), nullptr);
    const xcb_atom_t atom = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(r);
    return atom;
}

} // namespace

void SetSkipTaskbar(QWidget* window) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // The offscreen platform answers for X11 too, without a connection.
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!window || !c || QGuiApplication::platformName() != QLatin1String("xcb")) {
        return;
    }
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t state = Atom(c, "_NET_WM_STATE");
    const xcb_atom_t atoms[] = {Atom(c, "_NET_WM_STATE_SKIP_TASKBAR"),
                                Atom(c, "_NET_WM_STATE_SKIP_PAGER")};
    xcb_change_property(c, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 2, atoms);
    xcb_flush(c);
}

} // namespace quillet

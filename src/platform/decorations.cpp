// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/decorations.h"

#include "platform/xatoms.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace quillet {

namespace {

xcb_connection_t* X11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // The offscreen platform answers for X11 too, without a connection.
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    return c && QGuiApplication::platformName() == QLatin1String("xcb") ? c : nullptr;
}

// Qt's own name for the extra window types it is to announce, and its bit for a toolbar.
constexpr char kQtWindowTypes[] = "_q_xcb_wm_window_type";
constexpr int kQtToolbarType = 0x000008;

// One filter for every watched window: a change of _NET_FRAME_EXTENTS on one of them.
class FrameWatcher final : public QAbstractNativeEventFilter {
public:
    static FrameWatcher& Instance(xcb_connection_t* c) {
        static FrameWatcher* watcher = [c] {
            auto* w = new FrameWatcher(XAtom(c, "_NET_FRAME_EXTENTS"));
            qGuiApp->installNativeEventFilter(w);
            return w;
        }();
        return *watcher;
    }

    void Add(QWindow* window, std::function<void()> changed) {
        watched_.push_back({window, std::move(changed)});
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) {
            return false;
        }
        const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (property->atom != extents_) {
            return false;
        }
        for (const Watched& w : watched_) {
            if (w.window && xcb_window_t(w.window->winId()) == property->window) {
                // Qt reads the new margins when it handles this very event, after the filter.
                QTimer::singleShot(0, w.window, w.changed);
            }
        }
        return false;
    }

private:
    explicit FrameWatcher(xcb_atom_t extents) : extents_(extents) {}

    struct Watched {
        QPointer<QWindow> window;
        std::function<void()> changed;
    };
    xcb_atom_t extents_;
    std::vector<Watched> watched_;
};

} // namespace

void SetBorderOnly(QWidget* window) {
    xcb_connection_t* c = X11Connection();
    if (!window || !c) {
        return;
    }
    const xcb_atom_t hintsAtom = XAtom(c, "_MOTIF_WM_HINTS");
    if (hintsAtom == XCB_ATOM_NONE) {
        return;
    }
    // flags: decorations given; functions: none asked; decorations: border only.
    constexpr uint32_t kDecorationsGiven = 1u << 1;
    constexpr uint32_t kBorder = 1u << 1;
    const uint32_t hints[5] = {kDecorationsGiven, 0, kBorder, 0, 0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), hintsAtom,
                        hintsAtom, 32, 5, hints);
    xcb_flush(c);
}

void MarkAsToolbar(QWidget* window) {
    xcb_connection_t* c = X11Connection();
    if (!window || !c) {
        return;
    }
    window->winId();
    QWindow* handle = window->windowHandle();
    if (!handle) {
        return;
    }
    // Qt reads this whenever it writes the window's type, at every change of its flags.
    handle->setProperty(kQtWindowTypes, kQtToolbarType);
    // The window is made already; say it now as Qt will say it from now on.
    const xcb_atom_t types[] = {XAtom(c, "_NET_WM_WINDOW_TYPE_TOOLBAR"),
                                XAtom(c, "_NET_WM_WINDOW_TYPE_UTILITY"),
                                XAtom(c, "_NET_WM_WINDOW_TYPE_NORMAL")};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(handle->winId()),
                        XAtom(c, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 3, types);
    xcb_flush(c);
}

void WatchFrame(QWidget* window, std::function<void()> changed) {
    xcb_connection_t* c = X11Connection();
    if (!window || !c || !changed) {
        return;
    }
    window->winId();
    if (QWindow* handle = window->windowHandle()) {
        FrameWatcher::Instance(c).Add(handle, std::move(changed));
    }
}

} // namespace quillet

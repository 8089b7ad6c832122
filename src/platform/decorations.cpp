#include "platform/decorations.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>

namespace quillet {

void SetBorderOnly(QWidget* window) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!window || !c || QGuiApplication::platformName() != QLatin1String("xcb")) {
        return;
    }
    static const char name[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof(name) - 1, name), nullptr);
    if (!r) {
        return;
    }
    // flags: decorations given; functions: none asked; decorations: border only.
    constexpr uint32_t kDecorationsGiven = 1u << 1;
    constexpr uint32_t kBorder = 1u << 1;
    const uint32_t hints[5] = {kDecorationsGiven, 0, kBorder, 0, 0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), r->atom, r->atom,
                        32, 5, hints);
    xcb_flush(c);
    free(r);
}

} // namespace quillet

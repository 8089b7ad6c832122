// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace quillet {

// Keeping a window above all others that are not kept on top, without moving or resizing it.
class WindowStacking {
public:
    virtual ~WindowStacking() = default;
    virtual void SetTopmost(QWidget* window, bool topmost) = 0;
    virtual bool IsTopmost(const QWidget* window) const = 0;
};

class SystemStacking final : public WindowStacking {
public:
    void SetTopmost(QWidget* window, bool topmost) override;
    bool IsTopmost(const QWidget* window) const override;
};

// Keeps a tool window out of taskbars and pagers. Must run before the window is first shown;
// window managers read the state only when the window is mapped. Does nothing off X11.
void SetSkipTaskbar(QWidget* window);

// Puts a window on every workspace (_NET_WM_DESKTOP 0xFFFFFFFF): a notes bar belongs wherever the
// user works. Asked again at every show, as window managers forget it when the window is hidden.
// Does nothing off X11.
void SetOnAllDesktops(QWidget* window);

} // namespace quillet

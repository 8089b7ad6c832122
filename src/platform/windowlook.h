// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <Qt>

class QFont;
class QPainter;
class QRect;
class QPalette;
class QString;
class QWidget;

namespace quillet {

// The font of the program's own windows and controls, in the given size.
QFont UiFont(double points, bool bold = false);

// A top-level window of ours without a title bar (`kind` is Qt::Tool or Qt::Dialog), titled for
// the desktop and in the UI font. Keeping it out of the taskbar (SetSkipTaskbar) is left to the
// window, once its size and place are set.
void SetUpFramelessWindow(QWidget* window, Qt::WindowType kind, const QString& title);

// The three-pixel raised border a fixed dialog has, drawn by a frameless window itself on the
// button face colour: the window manager draws nothing around it.
void PaintRaisedFrame(QPainter& painter, const QRect& rect, const QPalette& palette);

} // namespace quillet

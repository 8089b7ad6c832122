// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windowlook.h"

#include <QFont>
#include <QPainter>
#include <QPalette>
#include <QWidget>

namespace quillet {

QFont UiFont(double points, bool bold) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

void SetUpFramelessWindow(QWidget* window, Qt::WindowType kind, const QString& title) {
    // Nothing shows this title (there is no title bar); it names the window for the desktop.
    window->setWindowTitle(title);
    window->setWindowFlags(kind | Qt::FramelessWindowHint);
    window->setFont(UiFont(8));
}

void PaintRaisedFrame(QPainter& painter, const QRect& rect, const QPalette& palette) {
    painter.fillRect(rect, palette.color(QPalette::Button));
    auto ring = [&painter](const QRect& box, const QColor& topLeft, const QColor& bottomRight) {
        painter.setPen(topLeft);
        painter.drawLine(box.topLeft(), box.topRight());
        painter.drawLine(box.topLeft(), box.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(box.bottomLeft(), box.bottomRight());
        painter.drawLine(box.topRight(), box.bottomRight());
    };
    // The outer ring, the inner one, and the third pixel is the face itself.
    ring(rect, palette.color(QPalette::Button), palette.color(QPalette::Shadow));
    ring(rect.adjusted(1, 1, -1, -1), palette.color(QPalette::Light),
         palette.color(QPalette::Dark));
}

} // namespace quillet

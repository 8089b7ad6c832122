// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/linklabel.h"

#include "platform/windowlook.h"

#include <QMouseEvent>

namespace quillet {

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    QFont f = UiFont(8.25, true);
    f.setUnderline(true);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 255));
    setPalette(p);
    // Sized after the bold font is set, since rect() later decides which releases count as clicks.
    adjustSize();
}

void LinkLabel::mousePressEvent(QMouseEvent* event) {
    // Another button's press clears the mark: left down, right down, left up is no click.
    pressed_ = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    if (click) {
        // Emitted last, so pressed_ is already reset whatever the connected slots do.
        emit clicked();
    }
}

} // namespace quillet

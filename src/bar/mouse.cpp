// SPDX-License-Identifier: GPL-3.0-or-later
#include "bar/main.h"
#include "shared/appstate.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>

namespace quillet {

namespace {

// Any mouse button works on the arrows, and a press scrolls until its release. The press is
// taken here, before the button's own handling, which knows the left button only.
class ArrowButtons final : public QObject {
public:
    // The bar is the parent because installEventFilter takes no ownership; the filter lives as
    // long as the bar.
    ArrowButtons(Main* bar, QToolButton* down) : QObject(bar), bar_(bar), down_(down) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* button = qobject_cast<QToolButton*>(watched);
        if (!button) {
            return false;
        }
        // Any watched button other than down_ counts as the up arrow.
        const bool isDown = button == down_;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        // Qt sends the second press of a quick pair as a double click; without this case it would
        // not scroll.
        case QEvent::MouseButtonDblClick:
            // The button never sees the consumed press, so its pressed look is set here and taken
            // back on release.
            button->setDown(true);
            isDown ? bar_->down_MouseDown() : bar_->up_MouseDown();
            return true;
        case QEvent::MouseButtonRelease:
            button->setDown(false);
            isDown ? bar_->down_MouseUp() : bar_->up_MouseUp();
            return true;
        case QEvent::Wheel:
            QCoreApplication::sendEvent(bar_, event);
            // Returning true keeps the button from handling the wheel event as well, after the bar
            // has had it.
            return true;
        default:
            return false;
        }
    }

private:
    Main* bar_;
    const QToolButton* down_;
};

QPoint GlobalPos(const QMouseEvent* event) {
    return event->globalPosition().toPoint();
}

} // namespace

void Main::setupMouse() {
    auto* arrows = new ArrowButtons(this, down);
    up->installEventFilter(arrows);
    down->installEventFilter(arrows);
    connect(mainpic, &PictureBox::mousePressed, this,
            [this](QMouseEvent* e) { mainpic_MouseDown(e->button(), GlobalPos(e)); });
    connect(pic_bg, &PictureBox::mousePressed, this,
            [this](QMouseEvent* e) { pic_bg_MouseDown(e->button(), GlobalPos(e)); });
}

void Main::PanelPressed(int n, QMouseEvent* event) {
    pic_MouseDown(n, event->button(), GlobalPos(event));
}

void Main::PanelClicked(int n) {
    pic_Click(n);
}

void Main::PanelDoubleClicked(int n) {
    pic_DblClick(n);
}

void Main::PopUpAt(QMenu* menu, QPoint globalPos) {
    // The bar hangs at the right edge of the screen: its menus open to the left of the pointer.
    menu->ensurePolished();
    // For a pointer at x = 1900 and a menu 180 wide, the left edge lands at 1720. popup returns at
    // once, without waiting for a choice.
    menu->popup(QPoint(globalPos.x() - menu->sizeHint().width(), globalPos.y()));
}

void Main::mainpic_MouseDown(Qt::MouseButton button, QPoint globalPos) {
    if (button == Qt::RightButton) {
        PopUpAt(mnuPopUp, globalPos);
    }
}

void Main::pic_bg_MouseDown(Qt::MouseButton button, QPoint globalPos) {
    if (button == Qt::RightButton) {
        PopUpAt(mnuPopUp, globalPos);
    }
}

void Main::pic_MouseDown(int n, Qt::MouseButton button, QPoint globalPos) {
    // Set for every button and before the menu opens, because the menu's actions carry no note
    // number. The cast needs n to fit in 16 bits.
    CurrentNote = qint16(n);
    if (button == Qt::RightButton) {
        PopUpAt(mnuPopUp2, globalPos);
    }
}

void Main::pic_Click(int n) {
    CurrentNote = qint16(n);
    // Going through the action gives a click the same path as the Read entry, and does nothing
    // while that entry is disabled.
    mnuRead->trigger();
}

// A quick left pair arrives as a click and then this call, so Read is triggered by both.
void Main::pic_DblClick(int n) {
    CurrentNote = qint16(n);
    mnuRead->trigger();
}

} // namespace quillet

// SPDX-License-Identifier: GPL-3.0-or-later
// The bar without a mouse, and the mouse wheel over it.
#include "bar/main.h"
#include "shared/appstate.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>
#include <QWheelEvent>

namespace quillet {

namespace {
// The panels show between the arrows: below `up` and above `down`.
constexpr int kArrowHeight = 255;
// A notch of the wheel is 120 eighths of a degree.
constexpr int kNotch = 120;

void MarkFirstItem(QMenu* menu) {
    for (QAction* a : menu->actions()) {
        if (a->isEnabled() && !a->isSeparator() && a->isVisible()) {
            menu->setActiveAction(a);
            return;
        }
    }
}
} // namespace

void Main::setupKeyboard() {
    InstallPanelAccessibility();
    mainpic->setAccessibleName(tr("Notes"));
    pic_bg->setAccessibleName(tr("Note panels"));
    // Named by what they do for the reader: `up` shows earlier notes, `down` later ones.
    up->setAccessibleName(tr("Scroll up"));
    down->setAccessibleName(tr("Scroll down"));
    // The bar itself takes the keys until the user moves to a panel. Held from the start, so
    // that an activation of the window (a click on it) puts no panel in focus by itself.
    setFocusPolicy(Qt::StrongFocus);
    setFocus(Qt::OtherFocusReason);
    // Tool tips tell what a panel holds also while the user works in another window.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    // A screen reader (or anything else that presses the arrows without a mouse) scrolls by one
    // panel at a time; a mouse press scrolls until its release and never reaches here.
    connect(up, &QToolButton::clicked, this, [this] { ScrollBy(PanelStep()); });
    connect(down, &QToolButton::clicked, this, [this] { ScrollBy(-PanelStep()); });
}

NotePanel* Main::FocusedPanel() const {
    auto* panel = qobject_cast<NotePanel*>(focusWidget());
    return panel && panel->hasFocus() && panel->Number() > 0 ? panel : nullptr;
}

void Main::FocusPanel(int n) {
    NotePanel* panel = Panel(n);
    if (!panel || n < 1) {
        return;
    }
    panel->setFocus(Qt::TabFocusReason);
    EnsureVisible(panel);
}

void Main::EnsureVisible(const NotePanel* panel) {
    if (up->isHidden()) {
        return;
    }
    const QRect p = panel->GeometryTwips();
    const int top = StripTop() + p.y();
    const int bottom = top + p.height();
    if (top < kArrowHeight) {
        ScrollBy(kArrowHeight - top);
    } else if (bottom > downTopTwips_) {
        ScrollBy(downTopTwips_ - bottom);
    }
}

void Main::MovePanelFocus(int pressed) {
    const int last = PanelCount() - 1;
    if (last < 1) {
        return;
    }
    const NotePanel* focused = FocusedPanel();
    int n = 1;
    if (pressed == Qt::Key_End) {
        n = last;
    } else if (pressed == Qt::Key_Home) {
        n = 1;
    } else if (focused) {
        n = qBound(1, focused->Number() + (pressed == Qt::Key_Up ? -1 : 1), last);
    } else {
        // From the bar itself: the first panel the user can see.
        const int shownFrom = !up->isHidden() ? kArrowHeight : 0;
        while (n < last && StripTop() + Panel(n)->GeometryTwips().y() < shownFrom) {
            ++n;
        }
    }
    FocusPanel(n);
}

void Main::PanelMenuRequested(int n) {
    if (NotePanel* panel = Panel(n); panel && n > 0) {
        CurrentNote = qint16(n);
        PopUpAt(mnuPopUp2, panel->mapToGlobal(QPoint(0, panel->height())));
        MarkFirstItem(mnuPopUp2);
    }
}

void Main::OpenMenuFromKeyboard() {
    if (NotePanel* panel = FocusedPanel()) {
        // As a right-click on it: the command chosen acts on this panel.
        PanelMenuRequested(panel->Number());
        return;
    }
    PopUpAt(mnuPopUp, mainpic->mapToGlobal(QPoint(0, 0)));
    MarkFirstItem(mnuPopUp);
}

void Main::keyPressEvent(QKeyEvent* event) {
    const int pressed = event->key();
    const bool shiftF10 = pressed == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier;
    NotePanel* focused = FocusedPanel();
    if (pressed == Qt::Key_Menu || shiftF10) {
        OpenMenuFromKeyboard();
    } else if (pressed == Qt::Key_Up || pressed == Qt::Key_Down || pressed == Qt::Key_Home ||
               pressed == Qt::Key_End) {
        MovePanelFocus(pressed);
    } else if (focused && (pressed == Qt::Key_Return || pressed == Qt::Key_Enter ||
                           pressed == Qt::Key_Space)) {
        pic_Click(focused->Number());
    } else if (focused && pressed == Qt::Key_Escape) {
        setFocus(Qt::OtherFocusReason);
    } else {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void Main::wheelEvent(QWheelEvent* event) {
    const int angle = event->angleDelta().y();
    if (angle == 0) {
        QWidget::wheelEvent(event);
        return;
    }
    event->accept();
    // A notch moves as many panels as the desktop scrolls lines; a wheel turned away from the
    // user shows earlier notes, as `up` does.
    const int lines = qMax(1, QApplication::wheelScrollLines());
    wheelRest_ += angle * lines * PanelStep();
    const int twips = wheelRest_ / kNotch;
    wheelRest_ -= twips * kNotch;
    ScrollBy(twips);
}

} // namespace quillet

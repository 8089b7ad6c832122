// SPDX-License-Identifier: GPL-3.0-or-later
// The four views of the note editor and the reactions of its rows.
#include "editing/textform.h"

#include "bar/main.h"
#include "editing/notetextbox.h"
#include "platform/clock.h"
#include "platform/contrast.h"
#include "platform/screen.h"
#include "platform/stacking.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdlib>

namespace quillet {

namespace {

// Four set-ups turn the controls built by the constructor into one view each and then show the
// window; the caption each puts on cmdOk is how cmdCan_Click later recognises a new note. All but
// the new-note set-up call GiveUpNewNote before touching note_ and newNote_, because it still
// needs the values of the note being left. The two tick-box handlers let the user choose a
// reminder or a password, each locking the other's box. CheckDate and CheckTime report through
// StopMessage and set the focus only if the window outlived the message.
constexpr int kShortPanel = 2295;
// Outer heights in twips. Less two frames of 45 they leave 2290 and 2300 for the client area, so
// controls placed at 2520 or lower are clipped away.
constexpr int kReadHeight = 2380;
constexpr int kReminderHeight = 2390;
const QColor kReminderHeading(230, 0, 0);

} // namespace

void TextForm::SetUpNewNoteView(int newPanel) {
    note_ = newPanel;
    newNote_ = true;
    gone_ = false;

    // With this off, an Enter that reaches keyPressEvent does not press cmdOk, so it cannot save a
    // half-written note.
    SetOkDefault(false);
    cmdOk->setText(OkCaption());
    Label1->setText(tr("Enter the text, please!"));
    Label1->adjustSize();
    for (QWidget* w : {static_cast<QWidget*>(chkTime), static_cast<QWidget*>(txtTime),
                       static_cast<QWidget*>(txtDate), static_cast<QWidget*>(chkPswd),
                       static_cast<QWidget*>(txtPswd), static_cast<QWidget*>(cmdCan)}) {
        w->show();
    }
    ShowModeless(txt);
    services().stacking->SetTopmost(this, true);
}

void TextForm::SetUpEditView(int note, const QString& text) {
    GiveUpNewNote();
    note_ = note;
    newNote_ = false;
    // A number of 0 or less names no stored note, so the window starts out as if its note had been
    // deleted.
    gone_ = note <= 0;

    txt->SetText(text);
    SetOkDefault(false);
    cmdOk->setText(SaveCaption());
    cmdCan->show();
    Label1->setText(tr("Edit the note..."));
    Label1->adjustSize();
    for (QWidget* w : {static_cast<QWidget*>(chkTime), static_cast<QWidget*>(txtTime),
                       static_cast<QWidget*>(txtDate), static_cast<QWidget*>(chkPswd),
                       static_cast<QWidget*>(txtPswd)}) {
        w->show();
    }
    ShowModeless(txt);
    txt->moveCursor(QTextCursor::End);
    services().stacking->SetTopmost(this, true);
}

void TextForm::SetUpReadView(const QString& text) {
    GiveUpNewNote();
    note_ = 0;
    newNote_ = false;

    txt->SetText(text);
    cmdOk->setText(CloseCaption());
    // Besides giving Esc to cmdOk, this makes closeEvent close the window directly instead of
    // going through cmdCan_Click.
    okIsCancel_ = true;
    SetOkDefault(true);
    // The button takes the place of the hidden reminder row and ends at 1800 + 375 = 2175, inside
    // the shortened client area.
    Place(cmdOk, {1200, 1800, 1455, 375});
    Label1->setText(QString());
    Label1->adjustSize();
    SetReadOnlyLook();
    Place(p, {0, 0, 3975, kShortPanel});
    SetOuterHeight(kReadHeight);
    HideReminderAndPasswordRows();
    cmdCan->hide();
    ShowModeless(cmdOk);
}

void TextForm::SetUpReminderView(const QString& text) {
    GiveUpNewNote();
    note_ = 0;
    newNote_ = false;

    cmdOk->setText(CloseCaption());
    okIsCancel_ = true;
    SetOkDefault(true);
    const QDateTime now = services().clock->Now();
    Label1->setText(
        tr("Today is: %1, %2")
            .arg(services().dates->ShortDate(now.date()), services().dates->TimeText(now.time())));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    QPalette pal = Label1->palette();
    pal.setColor(QPalette::WindowText, kReminderHeading);
    // The heading's red is fixed; on a window too dark for it, it gets a ground it reads on.
    if (ContrastRatio(kReminderHeading, pal.color(QPalette::Window)) < 3.0) {
        pal.setColor(QPalette::Window, Qt::white);
        Label1->setAutoFillBackground(true);
    }
    Label1->setPalette(pal);
    Label1->adjustSize();
    Place(cmdOk, {1200, 1800, 1455, 375});
    Place(p, {0, 0, 3975, kShortPanel});
    SetOuterHeight(kReminderHeight);
    SetReadOnlyLook();
    HideReminderAndPasswordRows();
    // Runs after SetOuterHeight, since the edge test uses the final height, and before the window
    // is shown, so it does not appear in one place and jump to another.
    StepClearOfOtherWindows();
    ShowModeless(cmdOk);
    services().stacking->SetTopmost(this, true);
    txt->SetText(text);
}

void TextForm::GiveUpNewNote() {
    if (!newNote_) {
        return;
    }
    // PendingPanel answers only while newNote_ is set, so it is asked before the flag is cleared.
    // It also vouches that the note is the last panel, the one RemoveLastPanel takes.
    if (PendingPanel()) {
        bar_.RemoveLastPanel();
    }
    newNote_ = false;
    bar_.mnuNew->setEnabled(true);
}

void TextForm::StepClearOfOtherWindows() {
    // Reminders that fire together, or while the editor is open, are all placed in the centre;
    // each later one steps down and right by a heading's height, so every one is seen.
    constexpr int kStep = 360;
    // A spot is taken when another visible editor's corner is less than 360 twips away on both
    // axes. Offsets of 200 and 400 are clear; so is one full step of 360 and 360.
    auto taken = [this](QPoint at) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            const auto* other = qobject_cast<const TextForm*>(w);
            if (!other || other == this || !other->isVisible() || other->IsClosing()) {
                continue;
            }
            const QPoint d = other->GeometryTwips().topLeft() - at;
            if (std::abs(d.x()) < kStep && std::abs(d.y()) < kStep) {
                return true;
            }
        }
        return false;
    };
    const QRect area = services().screen->AreaTwips();
    const QPoint start = GeometryTwips().topLeft();
    // The search is capped: if no free spot turns up in time, the last one tried is used even
    // though it overlaps.
    QPoint at = start;
    // A cascade that reaches the edge of the work area starts again near its top-left corner.
    for (int step = 1, wraps = 0; taken(at) && step < 256; ++step) {
        at += QPoint(kStep, kStep);
        if (at.x() + outer_.width() > area.x() + area.width() ||
            at.y() + outer_.height() > area.y() + area.height()) {
            ++wraps;
            // Each restart begins 120 twips further right than the one before: 120 after the first
            // wrap, 240 after the second.
            at = area.topLeft() + QPoint(wraps * kStep / 3, 0);
        }
    }
    if (at != start) {
        MoveTo(at.x(), at.y());
    }
}

void TextForm::SetReadOnlyLook() {
    QPalette pal = txt->palette();
    pal.setColor(QPalette::Base, palette().color(QPalette::Window));
    txt->setPalette(pal);
    txt->setReadOnly(true);
    // Has to follow setReadOnly, which sets interaction flags of its own and would drop selection
    // by keyboard.
    txt->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

// The confirm field, its label and the separator lines are left alone: they sit below the
// shortened client area.
void TextForm::HideReminderAndPasswordRows() {
    chkTime->hide();
    txtTime->hide();
    txtDate->hide();
    chkPswd->hide();
    txtPswd->hide();
}

void TextForm::ShowModeless(QWidget* focus) {
    show();
    activateWindow();
    focus->setFocus(Qt::OtherFocusReason);
}

void TextForm::chkTime_Click() {
    // The present moment is filled in on every change as a starting value; unticking overwrites it
    // with the placeholders below.
    const QDateTime now = services().clock->Now();
    txtDate->setText(services().dates->ShortDate(now.date()));
    txtTime->setText(services().dates->TimeText(now.time()));
    const bool ticked = chkTime->isChecked();
    txtTime->setEnabled(ticked);
    txtDate->setEnabled(ticked);
    chkPswd->setEnabled(false);
    if (!ticked) {
        chkPswd->setEnabled(true);
        txtDate->setText(DatePlaceholder());
        txtTime->setText(TimePlaceholder());
    }
}

void TextForm::chkPswd_Click() {
    const bool ticked = chkPswd->isChecked();
    txtPswd->setEnabled(ticked);
    cnfPswd->setEnabled(ticked);
    lbl->setEnabled(ticked);
    chkTime->setEnabled(!ticked);
    txtTime->setEnabled(!ticked);
    txtDate->setEnabled(!ticked);
    if (ticked) {
        // Comes after setEnabled, because a disabled field cannot take the focus.
        txtPswd->setFocus(Qt::OtherFocusReason);
    }
}

void TextForm::cmdCan_Click() {
    // A closing window lives on while its message box is open, with newNote_ possibly still set; a
    // second Cancel could then remove a panel New has added since.
    if (closing_) {
        return;
    }
    if (cmdOk->text() == OkCaption()) {
        // Only the empty panel New made; a delete may have moved a stored note under it.
        if (PendingPanel()) {
            bar_.RemoveLastPanel();
        } else if (const int n = MovedEmptyNewNote()) {
            // A delete moved the empty panel into the number it freed, where it stands as an
            // empty stored note; it goes the way a delete of it would.
            note_ = 0;
            // Set before the signal, so that PendingPanel and MovedEmptyNewNote already find
            // nothing if a receiver leads back here.
            gone_ = true;
            emit bar_.newNoteWithdrawn(n);
        }
    }
    bar_.mnuNew->setEnabled(true);
    CloseWindow();
}

void TextForm::CheckDate() {
    const QDate today = services().clock->Now().date();
    // The window can be closed while the message is up; StopMessage then returns false and the
    // field is left alone.
    if (StopMessage(
            tr("The entered date isn't valid! Today is %1.").arg(services().dates->LongDate(today)),
            true)) {
        txtDate->setFocus(Qt::OtherFocusReason);
    }
}

void TextForm::CheckTime() {
    // Read before the box opens, so the message keeps the time of the check however long it stays
    // up.
    const QTime now = services().clock->Now().time();
    if (StopMessage(
            tr("The entered time isn't valid! Now is %1.").arg(services().dates->TimeText(now)),
            true)) {
        txtTime->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace quillet

// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/passwordprompt.h"

#include "bar/main.h"
#include "editing/passwordgate.h"
#include "platform/dialogs.h"
#include "platform/screen.h"
#include "platform/stacking.h"
#include "platform/twips.h"
#include "platform/windowlook.h"
#include "shared/appstate.h"
#include "store/secrets.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace quillet {

namespace {

// Sizes are in twips, 1440 to the inch: at 96 dpi a pixel is 15 twips, which makes the width 145
// pixels.
constexpr int kWidth = 2175;
constexpr int kHeight = 1480;
// A fixed dialog border, drawn by the dialog itself: the window manager draws nothing.
constexpr int kBorderPx = 3;

} // namespace

PasswordPrompt::PasswordPrompt(PasswordGate& gate, QWidget* parent) : QDialog(parent), gate_(gate) {
    setupWindow();
    setupControls();
    PlaceCentred();
}

PasswordPrompt::~PasswordPrompt() = default;

void PasswordPrompt::setupWindow() {
    setObjectName(QStringLiteral("PasswordPrompt"));
    SetUpFramelessWindow(this, Qt::Dialog, QStringLiteral("Password"));
    // The bar stays usable while the prompt is open, which is how further commands can start
    // inside the gate's wait.
    setModal(false);
    setFixedSize(TwipsToPx(kWidth), TwipsToPx(kHeight));
    // Taskbars read this when the window is mapped.
    SetSkipTaskbar(this);
}

void PasswordPrompt::setupControls() {
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    // Moved in by the border width, so the controls inside are placed without counting the border.
    Picture1->setGeometry(TwipsToPx(QRect(0, 0, 2070, 1400)).translated(kBorderPx, kBorderPx));

    Frame1 = new QGroupBox(tr("Password:"), Picture1);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(TwipsToPx(QRect(80, 0, 1830, 800)));

    txtKey = new QLineEdit(Frame1);
    txtKey->setObjectName(QStringLiteral("txtKey"));
    txtKey->setGeometry(TwipsToPx(QRect(120, 300, 1575, 285)));
    txtKey->setEchoMode(QLineEdit::Password);
    // Character 42 is the asterisk, shown in place of each typed character.
    txtKey->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    txtKey->setMaxLength(kPasswordLength);
    txtKey->setAccessibleName(tr("Password"));

    cmd = new QPushButton(tr("Ok"), Picture1);
    cmd->setObjectName(QStringLiteral("cmd"));
    cmd->setGeometry(TwipsToPx(QRect(90, 900, 850, 375)));
    // As the default button, it is also clicked by Enter in the password box.
    cmd->setDefault(true);

    cmdCan = new QPushButton(tr("Cancel"), Picture1);
    cmdCan->setObjectName(QStringLiteral("cmdCan"));
    cmdCan->setGeometry(TwipsToPx(QRect(1110, 900, 800, 375)));

    setTabOrder(txtKey, cmd);
    setTabOrder(cmd, cmdCan);
    txtKey->setFocus();

    connect(cmd, &QPushButton::clicked, this, &PasswordPrompt::cmd_Click);
    connect(cmdCan, &QPushButton::clicked, this, &PasswordPrompt::cmdCan_Click);
}

void PasswordPrompt::PlaceCentred() {
    // Centring uses the nominal size in twips; the resulting position is turned into pixels one
    // axis at a time.
    const QPoint centred = gate_.services().screen->CentredTwips({kWidth, kHeight});
    move(TwipsToPx(centred.x()), TwipsToPx(centred.y()));
}

void PasswordPrompt::cmd_Click() {
    // The dialog lives on until its deferred deletion runs, so a click may still arrive after it
    // was answered.
    if (dismissed_) {
        return;
    }
    // Note and lock are read once and handed to the gate together, so the acceptance names exactly
    // the lock that was tested, even if the store changes later.
    const int note = CurrentNote;
    const QString lock = gate_.Verifier(note);
    const Services& s = gate_.services();
    QString entered = txtKey->text();
    const PasswordCheck check = CheckPassword(entered, lock, s.kdf);
    if (check == PasswordCheck::Matches) {
        // This must come before the state becomes Accepted, because Judge then compares the note
        // and verifier recorded here, and before the wipe below, because the gate copies the
        // password from this string.
        gate_.Accepted(note, lock, entered);
    }
    WipeSecret(entered);
    if (check == PasswordCheck::Matches) {
        SetPromptState(PromptStateValue::Accepted);
        Dismiss();
        return;
    }
    // The prompt goes before the message appears, so it cannot be answered again behind it. The
    // message belongs to the bar, as this dialog is hidden by then.
    Dismiss();
    // A check that could not run says nothing about the password: the user must not be told it
    // was wrong. Either way a fresh prompt follows.
    s.dialogs->MessageBox(&gate_.bar(),
                          check == PasswordCheck::CouldNotCheck
                              ? tr("The password cannot be checked now: there is not enough "
                                   "memory to test it. Please try again in a moment.")
                              : tr("The entered password isn't valid!"),
                          Dialogs::Icon::Stop, Dialogs::Buttons::Ok);
    // Set after the message is answered: until then the state stays Waiting, and the fresh prompt
    // does not open over the message. The gate's loop reads Rejected as AskAgain and builds a new
    // dialog.
    SetPromptState(PromptStateValue::Rejected);
}

void PasswordPrompt::cmdCan_Click() {
    if (dismissed_) {
        return;
    }
    // By the time the waiting command wakes, the gate has already let go of this prompt and has
    // nothing left to close.
    Dismiss();
    SetPromptState(PromptStateValue::Cancelled);
}

void PasswordPrompt::Dismiss() {
    dismissed_ = true;
    txtKey->clear();
    gate_.PromptClosed(this);
    hide();
    // Deferred because this runs inside the click handler of a child button, which an immediate
    // delete would destroy in the middle of its own signal.
    deleteLater();
}

void PasswordPrompt::closeEvent(QCloseEvent* event) {
    // Closed from outside (the window manager): the user walked away, as with "Cancel".
    if (!dismissed_) {
        // The close is refused and the cancel path does the work instead, so the waiting command
        // gets its answer; a plain close would leave it waiting.
        event->ignore();
        cmdCan_Click();
        return;
    }
    QDialog::closeEvent(event);
}

void PasswordPrompt::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Drawn around the whole dialog; Picture1 starts kBorderPx further in and leaves the edge
    // visible.
    PaintRaisedFrame(p, rect(), palette());
}

} // namespace quillet

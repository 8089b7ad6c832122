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
    setModal(false);
    setFixedSize(TwipsToPx(kWidth), TwipsToPx(kHeight));
    // Taskbars read this when the window is mapped.
    SetSkipTaskbar(this);
}

void PasswordPrompt::setupControls() {
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(TwipsToPx(QRect(0, 0, 2070, 1400)).translated(kBorderPx, kBorderPx));

    Frame1 = new QGroupBox(QStringLiteral("Password:"), Picture1);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(TwipsToPx(QRect(80, 0, 1830, 800)));

    txtKey = new QLineEdit(Frame1);
    txtKey->setObjectName(QStringLiteral("txtKey"));
    txtKey->setGeometry(TwipsToPx(QRect(120, 300, 1575, 285)));
    txtKey->setEchoMode(QLineEdit::Password);
    txtKey->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    txtKey->setMaxLength(kPasswordLength);

    cmd = new QPushButton(QStringLiteral("Ok"), Picture1);
    cmd->setObjectName(QStringLiteral("cmd"));
    cmd->setGeometry(TwipsToPx(QRect(90, 900, 850, 375)));
    cmd->setDefault(true);

    cmdCan = new QPushButton(QStringLiteral("Cancel"), Picture1);
    cmdCan->setObjectName(QStringLiteral("cmdCan"));
    cmdCan->setGeometry(TwipsToPx(QRect(1110, 900, 800, 375)));

    setTabOrder(txtKey, cmd);
    setTabOrder(cmd, cmdCan);
    txtKey->setFocus();

    connect(cmd, &QPushButton::clicked, this, &PasswordPrompt::cmd_Click);
    connect(cmdCan, &QPushButton::clicked, this, &PasswordPrompt::cmdCan_Click);
}

void PasswordPrompt::PlaceCentred() {
    const QSize screen = gate_.services().screen->SizeTwips();
    move(TwipsToPx((screen.width() - kWidth) / 2), TwipsToPx((screen.height() - kHeight) / 2));
}

void PasswordPrompt::cmd_Click() {
    if (dismissed_) {
        return;
    }
    const int note = CurrentNote;
    const QString lock = gate_.Verifier(note);
    QString entered = txtKey->text();
    const bool match = CheckPassword(entered, lock);
    if (match) {
        gate_.Accepted(note, lock, entered);
    }
    WipeSecret(entered);
    if (match) {
        SetPromptState(PromptStateValue::Accepted);
        Dismiss();
        return;
    }
    Dismiss();
    const Services& s = gate_.services();
    s.dialogs->MessageBox(&gate_.bar(), QStringLiteral("The entered password isn't valid!"),
                          Dialogs::Icon::Stop, Dialogs::Buttons::Ok);
    SetPromptState(PromptStateValue::Rejected);
}

void PasswordPrompt::cmdCan_Click() {
    if (dismissed_) {
        return;
    }
    Dismiss();
    SetPromptState(PromptStateValue::Cancelled);
}

void PasswordPrompt::Dismiss() {
    dismissed_ = true;
    txtKey->clear();
    gate_.PromptClosed(this);
    hide();
    deleteLater();
}

void PasswordPrompt::closeEvent(QCloseEvent* event) {
    // Closed from outside (the window manager): the user walked away, as with "Cancel".
    if (!dismissed_) {
        event->ignore();
        cmdCan_Click();
        return;
    }
    QDialog::closeEvent(event);
}

void PasswordPrompt::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintRaisedFrame(p, rect(), palette());
}

} // namespace quillet

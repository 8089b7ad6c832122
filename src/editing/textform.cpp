// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/textform.h"

#include "bar/main.h"
#include "bar/notenumbers.h"
#include "editing/notecommands.h"
#include "editing/notetextbox.h"
#include "platform/datetime.h"
#include "platform/dialogs.h"
#include "platform/screen.h"
#include "platform/stacking.h"
#include "platform/twips.h"
#include "platform/windowlook.h"
#include "store/notekeys.h"
#include "store/secrets.h"
#include "store/settingsstore.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <cmath>

namespace quillet {

namespace {

constexpr int kClientWidth = 3960;
constexpr int kClientHeight = 3495;
// A fixed dialog frame of three pixels at every side: the outer size is the client size plus
// twice this.
constexpr int kFrame = 45;

QString Name(const char* name) {
    return QString::fromLatin1(name);
}

} // namespace

QString TimePlaceholder() {
    return TextForm::tr("Time");
}

QString DatePlaceholder() {
    return TextForm::tr("Date");
}

QString TextForm::OkCaption() {
    return tr("Ok");
}

QString TextForm::SaveCaption() {
    return tr("Save");
}

QString TextForm::CloseCaption() {
    return tr("Close");
}

TextForm::TextForm(Main& bar) : QWidget(nullptr), bar_(bar) {
    setupWindow();
    setupControls();
    setupTabOrder();
    wireHandlers();
    followNotes();
}

TextForm::~TextForm() {
    ForgetSecret();
}

const Services& TextForm::services() const {
    return bar_.services();
}

void TextForm::setupWindow() {
    setObjectName(Name("TextForm"));
    SetUpFramelessWindow(this, Qt::Tool, QStringLiteral("Note"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    setPalette(pal);
    setAutoFillBackground(true);

    client_ = new QWidget(this);
    client_->setObjectName(Name("client"));
    const int width = kClientWidth + 2 * kFrame;
    const int height = kClientHeight + 2 * kFrame;
    outer_ = QRect(services().screen->CentredTwips({width, height}), QSize(width, height));
    SetOuterHeight(height);
    MoveTo(outer_.x(), outer_.y());
    // Taskbars read this when the window is first mapped.
    SetSkipTaskbar(this);
    // The bar outlives its windows; if it goes first, so do they.
    connect(&bar_, &QObject::destroyed, this, [this] { delete this; });
}

void TextForm::setupControls() {
    p = new QWidget(client_);
    p->setObjectName(Name("p"));
    p->setAutoFillBackground(true);
    Place(p, {0, 0, 3975, kClientHeight});
    p->installEventFilter(this);

    Label1 = new QLabel(tr("Enter the text, please!"), client_);
    Label1->setObjectName(Name("Label1"));
    PlaceLabel(Label1, 120, 0);

    txt = new NoteTextBox(client_);
    txt->setObjectName(Name("txt"));
    txt->setFont(QFont(QStringLiteral("Arial"), 9, QFont::Bold));
    Place(txt, {120, 240, 3675, 1455});
    txt->setAccessibleName(tr("Note text"));

    setupFields();
    setupButtons();
}

void TextForm::setupFields() {
    chkTime = new QCheckBox(tr("Get this Message at:"), client_);
    chkTime->setObjectName(Name("chkTime"));
    Place(chkTime, {120, 1800, 1935, 255});
    txtTime = MakeField("txtTime", TimePlaceholder(), {1920, 1800, 1065, 285});
    txtDate = MakeField("txtDate", DatePlaceholder(), {3000, 1800, 800, 285});
    for (QLineEdit* moment : {txtTime, txtDate}) {
        moment->setAlignment(Qt::AlignCenter);
        // The same letters at nine tenths of their width: a date and a time side by side fit
        // beside the caption in every locale.
        QFont narrow = moment->font();
        narrow.setStretch(90);
        moment->setFont(narrow);
    }
    FitReminderRow();
    // Screen readers name the fields; the captions beside them name their check boxes.
    txtTime->setAccessibleName(tr("Reminder time"));
    txtDate->setAccessibleName(tr("Reminder date"));

    chkPswd = new QCheckBox(tr("Open only with Password:"), client_);
    chkPswd->setObjectName(Name("chkPswd"));
    // Designed 2175 wide for a narrower font; in ours the caption's colon would be cut off, so the
    // box reaches on to the password field, which it does not cover.
    Place(chkPswd, {120, 2160, 2280, 255});
    txtPswd = MakeField("txtPswd", QString(), {2400, 2160, 1395, 285});

    lbl = new QLabel(tr("Confirm Password:"), client_);
    lbl->setObjectName(Name("lbl"));
    PlaceLabel(lbl, 910, 2520);
    lbl->setEnabled(false);
    // Designed at 2430, which would reach past the separator and the text box: under the
    // password field instead.
    cnfPswd = MakeField("cnfPswd", QString(), {2400, 2520, 1395, 285});
    txtPswd->setAccessibleName(tr("Password"));
    cnfPswd->setAccessibleName(tr("Confirm Password"));
    lbl->setBuddy(cnfPswd);

    for (QLineEdit* secret : {txtPswd, cnfPswd}) {
        // The limit holds for pasting as well as typing.
        secret->setMaxLength(kPasswordLength);
        secret->setEchoMode(QLineEdit::Password);
        secret->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    }
}

void TextForm::FitReminderRow() {
    // Designed at 1920 (1065 wide) and 3000 (800 wide) for a narrower font: in ours the caption
    // ends at 1920, and 12/22/2026 would show as 2/22/2026. The row starts three pixels after
    // the caption and ends with the text box above; the two fields share it by what this
    // locale writes into them at its widest.
    const DateTimeTexts& dates = *services().dates;
    const QFontMetrics fm(txtTime->font());
    int time = fm.horizontalAdvance(TimePlaceholder());
    int date = 0;
    for (int month = 1; month <= 12; ++month) {
        date = qMax(date, fm.horizontalAdvance(dates.ShortDate(QDate(2026, month, 28))));
        for (const int hour : {0, 10, 12, 22, 23}) {
            time = qMax(time, fm.horizontalAdvance(dates.TimeText(QTime(hour, 58, 58))));
        }
    }
    // A line edit keeps its frame, two pixels each side and a pixel for the cursor.
    constexpr int kAround = 2 * 1 + 2 * 2 + 1;
    const int left = TwipsToPx(1965);
    const int right = TwipsToPx(3795);
    const int gap = 1;
    const int spare = qMax(0, right - left - gap - (time + kAround) - (date + kAround));
    const int timeWidth = time + kAround + spare / 2;
    Place(txtTime, {1965, 1800, PxToTwips(timeWidth), 285});
    const int dateLeft = left + timeWidth + gap;
    Place(txtDate, {PxToTwips(dateLeft), 1800, PxToTwips(right - dateLeft), 285});
}

QLineEdit* TextForm::MakeField(const char* name, const QString& text, const QRect& twips) {
    auto* field = new QLineEdit(text, client_);
    field->setObjectName(Name(name));
    Place(field, twips);
    field->setEnabled(false);
    field->installEventFilter(this);
    return field;
}

void TextForm::setupButtons() {
    auto line = [this](const char* name, const QColor& colour, int top) {
        auto* l = new QWidget(client_);
        l->setObjectName(Name(name));
        QPalette pal = l->palette();
        pal.setColor(QPalette::Window, colour);
        l->setPalette(pal);
        l->setAutoFillBackground(true);
        // A line from x 120 to x 3800, one pixel thick.
        Place(l, {120, top, 3800 - 120, kTwipsPerPixel});
        return l;
    };
    Line1 = line("Line1", palette().color(QPalette::Dark), 2880);
    // The light half of the etched separator: white in the standard palette, and no hard white
    // line across a dark one.
    Line2 = line("Line2", palette().color(QPalette::Light), 2900);

    cmdOk = new QPushButton(OkCaption(), client_);
    cmdOk->setObjectName(Name("cmdOk"));
    Place(cmdOk, {360, 3000, 1455, 375});
    SetOkDefault(true);
    cmdCan = new QPushButton(tr("Cancel"), client_);
    cmdCan->setObjectName(Name("cmdCan"));
    Place(cmdCan, {2040, 3000, 1455, 375});
    cmdCan->hide();
    // Enter presses the button that has the focus, as in every dialog.
    cmdOk->setAutoDefault(true);
    cmdCan->setAutoDefault(true);

    // The labels are part of the background: a press on them starts a drag like one beside them.
    Label1->setAttribute(Qt::WA_TransparentForMouseEvents);
    lbl->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TextForm::setupTabOrder() {
    const QList<QWidget*> order{txt,     chkTime, txtTime, txtDate, chkPswd,
                                txtPswd, cnfPswd, cmdOk,   cmdCan};
    for (qsizetype i = 0; i + 1 < order.size(); ++i) {
        setTabOrder(order[i], order[i + 1]);
    }
    p->setFocusPolicy(Qt::NoFocus);
}

void TextForm::wireHandlers() {
    // `toggled` comes for a click and for a tick set from code alike, and only on a change.
    connect(chkTime, &QCheckBox::toggled, this, &TextForm::chkTime_Click);
    connect(chkPswd, &QCheckBox::toggled, this, &TextForm::chkPswd_Click);
    connect(cmdCan, &QPushButton::clicked, this, &TextForm::cmdCan_Click);
    connect(cmdOk, &QPushButton::clicked, this, [this] { NoteCommands::cmdOk_Click(*this); });
}

void TextForm::Place(QWidget* control, const QRect& twips) {
    control->setGeometry(TwipsToPx(twips));
}

void TextForm::PlaceLabel(QLabel* label, int left, int top) {
    label->move(TwipsToPx(left), TwipsToPx(top));
    label->adjustSize();
}

void TextForm::SetOuterHeight(int twips) {
    outer_.setHeight(twips);
    setFixedSize(TwipsToPx(outer_.width()), TwipsToPx(twips));
    client_->setGeometry(
        TwipsToPx(QRect(kFrame, kFrame, outer_.width() - 2 * kFrame, twips - 2 * kFrame)));
}

void TextForm::MoveTo(int leftTwips, int topTwips) {
    outer_.moveTo(leftTwips, topTwips);
    move(TwipsToPx(leftTwips), TwipsToPx(topTwips));
}

void TextForm::SetOkDefault(bool on) {
    okIsDefault_ = on;
    cmdOk->setDefault(on);
}

NotePanel* TextForm::PendingPanel() const {
    // Notes are numbered without gaps, so nothing is stored for the note exactly when there are
    // fewer stored notes than its number.
    const int stored = services().store->CountKeys(QString(kNotes)).value_or(0);
    if (!newNote_ || gone_ || note_ != bar_.PanelCount() - 1 || stored >= note_) {
        return nullptr;
    }
    return bar_.Panel(note_);
}

int TextForm::MovedEmptyNewNote() const {
    const SettingsStore& s = *services().store;
    if (!newNote_ || gone_ || note_ <= 0 || note_ >= bar_.PanelCount() ||
        s.CountKeys(kNotes).value_or(0) < note_) {
        return 0;
    }
    // Only ever a note with nothing in it: what a delete made of the unsaved panel.
    const QString key = NoteKey(note_);
    const bool empty = s.ReadValue(kNotes, key).isEmpty() && s.ReadValue(kOptions, key).isEmpty();
    return empty ? note_ : 0;
}

void TextForm::NoteSaved(int note) {
    note_ = note;
    newNote_ = false;
    gone_ = false;
    textUnopened_ = false;
}

void TextForm::followNotes() {
    FollowNoteNumbers(bar_, this, [this](const Renumbering& renumber) {
        const int now = renumber(note_);
        if (note_ > 0 && now == 0) {
            gone_ = true;
        }
        note_ = now;
    });
}

bool TextForm::StopMessage(const QString& text, bool barToo) {
    WindowStacking& stacking = *services().stacking;
    stacking.SetTopmost(this, false);
    ++busy_;
    services().dialogs->MessageBox(this, text, Dialogs::Icon::Stop, Dialogs::Buttons::Ok);
    --busy_;
    if (closing_) {
        DestroyWhenIdle();
        return false;
    }
    stacking.SetTopmost(this, true);
    // Only a bar that is meant to stay on top is put back there.
    if (barToo && bar_.mnuAOT->isChecked()) {
        stacking.SetTopmost(&bar_, true);
    }
    return true;
}

bool TextForm::YesNoQuestion(const QString& text) {
    WindowStacking& stacking = *services().stacking;
    stacking.SetTopmost(this, false);
    ++busy_;
    const Dialogs::Answer answer = services().dialogs->MessageBox(
        this, text, Dialogs::Icon::Question, Dialogs::Buttons::YesNo);
    --busy_;
    if (closing_) {
        DestroyWhenIdle();
        return false;
    }
    stacking.SetTopmost(this, true);
    return answer == Dialogs::Answer::Yes;
}

void TextForm::CloseWindow() {
    if (closing_) {
        return;
    }
    closing_ = true;
    dragging_ = false;
    ForgetSecret();
    close();
    emit closed();
    DestroyWhenIdle();
}

void TextForm::ForgetSecret() {
    if (!holdsSecret_) {
        return;
    }
    holdsSecret_ = false;
    // Text selected here is offered to every program on the desktop as the primary selection,
    // and stays offered after the window is gone. A copy the user made on purpose (Ctrl+C) is
    // theirs and stays.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection() && clipboard->ownsSelection()) {
        const QString selected = clipboard->text(QClipboard::Selection);
        if (!selected.isEmpty() && txt->toPlainText().contains(selected)) {
            clipboard->clear(QClipboard::Selection);
        }
    }
    // The document goes now rather than when the window is destroyed; freed memory is wiped.
    txt->clear();
}

void TextForm::DestroyWhenIdle() {
    // A message box of this window may still be open further up the stack; it returns first.
    if (busy_ == 0) {
        deleteLater();
    }
}

void TextForm::closeEvent(QCloseEvent* event) {
    if (closing_) {
        event->accept();
        return;
    }
    // Closed from outside (the window manager): as "Close" in a view that only shows a note,
    // as "Cancel" where a note is being written.
    event->ignore();
    if (okIsCancel_) {
        CloseWindow();
    } else {
        cmdCan_Click();
    }
}

void TextForm::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool usable = cmdOk->isVisible() && cmdOk->isEnabled();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && okIsDefault_ && usable) {
        cmdOk->click();
        return;
    }
    if (key == Qt::Key_Escape && okIsCancel_ && usable) {
        cmdOk->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TextForm::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintRaisedFrame(painter, rect(), palette());
}

bool TextForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == p) {
        return p_Event(event);
    }
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) {
        return false;
    }
    if (watched == txtTime) {
        txtTime_KeyPress(key);
    } else if (watched == txtDate) {
        txtDate_KeyPress(key);
    } else if (watched == txtPswd) {
        txtPswd_KeyPress(key);
    } else if (watched == cnfPswd) {
        cnfPswd_KeyPress(key);
    } else {
        return false;
    }
    return true;
}

void TextForm::txtTime_KeyPress(QKeyEvent*) {
    EnterAsTab(txtTime);
}
void TextForm::txtDate_KeyPress(QKeyEvent*) {
    EnterAsTab(txtDate);
}
void TextForm::txtPswd_KeyPress(QKeyEvent*) {
    EnterAsTab(txtPswd);
}
void TextForm::cnfPswd_KeyPress(QKeyEvent*) {
    EnterAsTab(cnfPswd);
}

void TextForm::EnterAsTab(QLineEdit* field) {
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &tab);
}

bool TextForm::p_Event(QEvent* event) {
    // Client twips from the pointer's place on the screen and the window's place as last set
    // here: the window system reports a move a little later, and a position relative to where
    // it still thinks the window is would make the window run ahead of the pointer.
    auto twips = [this](const QMouseEvent* e) {
        const QPointF at = e->globalPosition() * kTwipsPerPixel;
        return QPoint(int(std::lround(at.x())) - outer_.x() - kFrame,
                      int(std::lround(at.y())) - outer_.y() - kFrame);
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: // a press soon after another still grabs the window
        p_MouseDown(twips(static_cast<QMouseEvent*>(event)));
        return true;
    case QEvent::MouseMove:
        p_MouseMove(twips(static_cast<QMouseEvent*>(event)));
        return true;
    case QEvent::MouseButtonRelease:
        p_MouseUp();
        return true;
    default:
        return false;
    }
}

void TextForm::p_MouseDown(QPoint twips) {
    dragging_ = true;
    grabX_ = qint16(twips.x());
    grabY_ = qint16(twips.y());
}

void TextForm::p_MouseMove(QPoint twips) {
    if (!dragging_) {
        return;
    }
    MoveTo(outer_.x() + twips.x() - grabX_, outer_.y() + twips.y() - grabY_);
}

void TextForm::p_MouseUp() {
    dragging_ = false;
}

} // namespace quillet

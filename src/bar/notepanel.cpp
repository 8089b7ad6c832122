// SPDX-License-Identifier: GPL-3.0-or-later
#include "bar/notepanel.h"

#include "store/notekeys.h"
#include "store/settingsstore.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTimer>

namespace quillet {

namespace {

constexpr int kCaptionLength = 6;

// Where the first `count` characters of `text` end, counting characters as a reader does: a
// letter with its accents, an emoji sequence or a flag is one character; a line break counts as
// the two characters it is stored as, and is never split. Nothing when the text holds no more
// than `count` characters.
std::optional<qsizetype> EndOfFirstCharacters(const QString& text, int count) {
    // Only the beginning is looked at, however long the note: a boundary before the end of the
    // part looked at is a boundary of the whole text.
    for (qsizetype part = 64;; part *= 2) {
        const bool whole = part >= text.size();
        const QString head = whole ? text : text.left(part);
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, head);
        int counted = 0;
        qsizetype start = 0;
        for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
            const bool lineBreak =
                end - start == 2 && head[start] == u'\r' && head[end - 1] == u'\n';
            counted += lineBreak ? 2 : 1;
            start = end;
            if (counted >= count) {
                break;
            }
        }
        if (start < head.size()) {
            return start;
        }
        if (whole) {
            return std::nullopt;
        }
    }
}

// The note's text with its runs of blanks and line breaks made one space, cut after `count`
// characters with "...". Only as much of the start is made one line as the cut needs: a note of
// megabytes is not copied whole for a hundred characters of it. Making a start one line gives
// the start of the whole made one line, but for its end; a cut before that end holds.
QString SaidOnOneLine(const QString& text, int count) {
    for (qsizetype head = 8 * qsizetype(count); head < text.size(); head *= 8) {
        const QString said = QStringView(text).left(head).toString().simplified();
        if (const auto end = EndOfFirstCharacters(said, count); end && *end < said.size()) {
            return said.left(*end) + QStringLiteral("...");
        }
    }
    QString said = text.simplified();
    if (const auto end = EndOfFirstCharacters(said, count)) {
        said = said.left(*end) + QStringLiteral("...");
    }
    return said;
}

} // namespace

QString PanelName(int n, PanelStyle style, const QString& text) {
    if (style == PanelStyle::Locked) {
        return NotePanel::tr("Note %1: locked").arg(n);
    }
    // The whole note on one line, up to a long sentence's worth.
    constexpr int kSaid = 100;
    QString said = SaidOnOneLine(text, kSaid);
    if (said.isEmpty()) {
        said = NotePanel::tr("empty");
    }
    // One pass over the numbers and the text, so that a "%2" in a note stays as it is.
    return (style == PanelStyle::Reminder ? NotePanel::tr("Note %1: %2, reminder")
                                          : NotePanel::tr("Note %1: %2"))
        .arg(QString::number(n), said);
}

QString ShortCaption(const QString& text) {
    if (text.size() <= kCaptionLength) {
        return text;
    }
    const auto end = EndOfFirstCharacters(text, kCaptionLength);
    if (!end) {
        return text;
    }
    QString caption;
    caption.reserve(*end + 3);
    return caption.append(QStringView(text).left(*end)).append(QLatin1String("..."));
}

namespace {

// The note a record's key names, when the key is three digits.
std::optional<int> NoteNamed(const QString& record) {
    if (record.size() < 3) {
        return std::nullopt;
    }
    int n = 0;
    for (const QChar c : QStringView(record).right(3)) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

} // namespace

RemindedNotes RemindedNotes::Scan(const SettingsStore& store) {
    RemindedNotes r;
    const int records = store.CountKeys(kTimes).value_or(0);
    for (int j = 0; j <= records; ++j) {
        if (const auto n = NoteNamed(store.ReadValue(kTimes, NoteKey(j)))) {
            r.notes_[size_t(*n)] = true;
        }
    }
    return r;
}

void RemindedNotes::Add(int n) {
    if (n >= 0 && size_t(n) < notes_.size()) {
        notes_[size_t(n)] = true;
    }
}

bool RemindedNotes::Contains(int n) const {
    return n >= 0 && size_t(n) < notes_.size() && notes_[size_t(n)];
}

PanelStyle StyleFromStore(const SettingsStore& store, int n, const RemindedNotes* reminded) {
    if (!store.ReadValue(kOptions, NoteKey(n)).isEmpty()) {
        return PanelStyle::Locked;
    }
    const bool hasReminder =
        reminded ? reminded->Contains(n) : RemindedNotes::Scan(store).Contains(n);
    return hasReminder ? PanelStyle::Reminder : PanelStyle::Plain;
}

QColor ColourFromNumber(qint64 bgr) {
    return QColor(int(bgr & 0xff), int((bgr >> 8) & 0xff), int((bgr >> 16) & 0xff));
}

qint64 NumberFromColour(const QColor& c) {
    return qint64(c.red()) | (qint64(c.green()) << 8) | (qint64(c.blue()) << 16);
}

QColor NoteColour(const SettingsStore& store, Option option) {
    return ColourFromNumber(ReadOptionColour(store, option).value_or(*RowOf(option).fallback));
}

NotePanel::NotePanel(int number, QWidget* parent, PanelMouse* mouse)
    : PictureBox(parent), number_(number), mouse_(mouse) {
    setObjectName(QLatin1String("pic") + QString::number(number));
    // Reached with the keyboard only: a click on a panel reads it and moves no focus.
    setFocusPolicy(number > 0 ? Qt::TabFocus : Qt::NoFocus);
}

void NotePanel::PressLater() {
    QTimer::singleShot(0, this, [this] {
        if (mouse_) {
            mouse_->PanelClicked(number_);
        }
    });
}

void NotePanel::ShowMenuLater() {
    QTimer::singleShot(0, this, [this] {
        if (mouse_) {
            mouse_->PanelMenuRequested(number_);
        }
    });
}

namespace {

// A panel is a push button to a screen reader: named after its note, pressed to read it, with
// the note menu as its menu.
class PanelAccessible final : public QAccessibleWidget {
public:
    explicit PanelAccessible(NotePanel* panel) : QAccessibleWidget(panel, QAccessible::Button) {}

    QStringList actionNames() const override {
        return QStringList{pressAction(), showMenuAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        auto* panel = static_cast<NotePanel*>(widget());
        if (action == pressAction()) {
            panel->PressLater();
        } else if (action == showMenuAction()) {
            panel->ShowMenuLater();
        } else {
            QAccessibleWidget::doAction(action);
        }
    }
    QStringList keyBindingsForAction(const QString& action) const override {
        if (action == pressAction()) {
            return {QStringLiteral("Return")};
        }
        if (action == showMenuAction()) {
            return {QStringLiteral("Menu")};
        }
        return QAccessibleWidget::keyBindingsForAction(action);
    }
};

QAccessibleInterface* PanelAccessibleFactory(const QString&, QObject* object) {
    auto* panel = qobject_cast<NotePanel*>(object);
    return panel && panel->Number() > 0 ? new PanelAccessible(panel) : nullptr;
}

} // namespace

void InstallPanelAccessibility() {
    static bool installed = false;
    if (!installed) {
        installed = true;
        QAccessible::installFactory(PanelAccessibleFactory);
    }
}

void NotePanel::paintEvent(QPaintEvent* event) {
    PictureBox::paintEvent(event);
    if (!hasFocus()) {
        return;
    }
    // Black and white dashes show on every panel colour.
    QPainter p(this);
    const QRect ring = InteriorPx().adjusted(0, 0, -1, -1);
    p.setPen(QPen(Qt::white, 1, Qt::SolidLine));
    p.drawRect(ring);
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.drawRect(ring);
}

void NotePanel::Pressed(QMouseEvent* event) {
    PictureBox::Pressed(event);
    if (mouse_) {
        mouse_->PanelPressed(number_, event);
    }
}

void NotePanel::Clicked() {
    PictureBox::Clicked();
    if (mouse_) {
        mouse_->PanelClicked(number_);
    }
}

void NotePanel::DoubleClicked() {
    PictureBox::DoubleClicked();
    if (mouse_) {
        mouse_->PanelDoubleClicked(number_);
    }
}

namespace {
constexpr int kClockLeftTwips = 400;
} // namespace

PanelPainter::PanelPainter(QImage clock, QImage key)
    : clock_(std::move(clock)), key_(std::move(key)) {}

void PanelPainter::Paint(PictureBox& panel, int n, const SettingsStore& store,
                         const RemindedNotes* reminded) const {
    Paint(panel, StyleFromStore(store, n, reminded), NoteColour(store, Option::NoteBack),
          NoteColour(store, Option::NoteText), store.ReadValue(kNotes, NoteKey(n)));
}

void PanelPainter::Paint(PictureBox& panel, PanelStyle style, const QColor& plainBack,
                         const QColor& plainText, const QString& text) const {
    if (const auto* note = qobject_cast<const NotePanel*>(&panel)) {
        panel.setAccessibleName(PanelName(note->Number(), style, text));
    }
    switch (style) {
    case PanelStyle::Plain:
        panel.SetForeColor(plainText);
        panel.SetBackColor(plainBack);
        break;
    case PanelStyle::Reminder:
        panel.SetForeColor(kReminderText);
        panel.SetBackColor(kReminderBack);
        panel.DrawPicture(clock_, kClockLeftTwips, 0);
        break;
    case PanelStyle::Locked:
        // The text colour is left alone: nothing of a locked note is ever drawn.
        panel.SetBackColor(kLockedBack);
        panel.DrawPicture(key_, 200, 0);
        panel.setToolTip(NotePanel::tr("Locked"));
        return;
    }
    const QString caption = ShortCaption(text);
    // The caption goes beside the clock, never over it; the tool tip holds it whole.
    panel.Print(caption, style == PanelStyle::Reminder ? kClockLeftTwips : -1);
    panel.setToolTip(caption);
}

} // namespace quillet

#include "bar/notepanel.h"

#include "store/notekeys.h"
#include "store/settingsstore.h"

namespace quillet {

QString ShortCaption(const QString& text) {
    if (text.size() <= 6) {
        return text;
    }
    QString caption;
    caption.reserve(9);
    return caption.append(QStringView(text).left(6)).append(QLatin1String("..."));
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
    return ColourFromNumber(ReadOptionColour(store, option).value_or(*SpecOf(option).fallback));
}

NotePanel::NotePanel(int number, QWidget* parent, PanelMouse* mouse)
    : PictureBox(parent), number_(number), mouse_(mouse) {
    setObjectName(QLatin1String("pic") + QString::number(number));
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

PanelPainter::PanelPainter(QImage clock, QImage key)
    : clock_(std::move(clock)), key_(std::move(key)) {}

void PanelPainter::Paint(PictureBox& panel, int n, const SettingsStore& store,
                         const RemindedNotes* reminded) const {
    Paint(panel, StyleFromStore(store, n, reminded), NoteColour(store, Option::NoteBack),
          NoteColour(store, Option::NoteText), store.ReadValue(kNotes, NoteKey(n)));
}

void PanelPainter::Paint(PictureBox& panel, PanelStyle style, const QColor& plainBack,
                         const QColor& plainText, const QString& text) const {
    switch (style) {
    case PanelStyle::Plain:
        panel.SetForeColor(plainText);
        panel.SetBackColor(plainBack);
        break;
    case PanelStyle::Reminder:
        panel.SetForeColor(kReminderText);
        panel.SetBackColor(kReminderBack);
        panel.DrawPicture(clock_, 400, 0);
        break;
    case PanelStyle::Locked:
        // The text colour is left alone: nothing of a locked note is ever drawn.
        panel.SetBackColor(kLockedBack);
        panel.DrawPicture(key_, 200, 0);
        panel.setToolTip(QStringLiteral("Locked"));
        return;
    }
    const QString caption = ShortCaption(text);
    panel.Print(caption);
    panel.setToolTip(caption);
}

} // namespace quillet

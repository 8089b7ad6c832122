// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bar/picturebox.h"
#include "store/options.h"

#include <optional>
#include <vector>

namespace quillet {

class SettingsStore;

enum class PanelStyle { Plain, Reminder, Locked };

// How a screen reader names note n's panel: "Note 2: Call the dentist, reminder". A locked
// note says "locked" and nothing of its text.
QString PanelName(int n, PanelStyle style, const QString& text);

// Lets screen readers press a panel and open its menu. Installed once for the program.
void InstallPanelAccessibility();

// The first six characters of a note, with "..." when there is more. Characters are counted as
// a reader counts them (grapheme clusters), so none is ever cut in half.
QString ShortCaption(const QString& text);

// The notes that non-empty reminder records name, found in one pass over "Times". Start-up
// builds every panel without handing control to anything that could change the store, so one
// scan answers for all of them: a thousand notes against a thousand records would otherwise read
// the section a thousand times over.
class RemindedNotes final {
public:
    static RemindedNotes Scan(const SettingsStore& store);
    // For a reader that keeps count of the records itself.
    void Add(int n);
    bool Contains(int n) const;

private:
    // By note number: a record's key has three digits, so it names notes 0 to 999 only.
    std::vector<bool> notes_ = std::vector<bool>(1000, false);
};

// The style start-up gives note n from what the store holds now: locked when it has a
// verifier, else reminder when a non-empty record names it, else plain.
PanelStyle StyleFromStore(const SettingsStore& store, int n,
                          const RemindedNotes* reminded = nullptr);

QColor ColourFromNumber(qint64 bgr);
qint64 NumberFromColour(const QColor& colour);

// A colour of plain note panels (Option::NoteBack or NoteText): the stored one, or the default
// where none is stored or the stored one is no colour.
QColor NoteColour(const SettingsStore& store, Option option);

inline constexpr qint64 kDefaultNoteBack = *RowOf(Option::NoteBack).fallback;
inline constexpr qint64 kDefaultNoteText = *RowOf(Option::NoteText).fallback;
inline const QColor kReminderBack{0, 0, 255};
inline const QColor kReminderText{255, 255, 255};
inline const QColor kLockedBack{255, 0, 0};

// Where the panels tell what the mouse does on them, by their numbers. One receiver serves them
// all: connections of their own would cost every panel a kilobyte and a bar of a thousand notes
// a millisecond of its start.
class PanelMouse {
public:
    virtual void PanelPressed(int n, QMouseEvent* event) = 0;
    virtual void PanelClicked(int n) = 0;
    virtual void PanelDoubleClicked(int n) = 0;
    // The note menu asked for without a mouse (a screen reader's "show menu").
    virtual void PanelMenuRequested(int n) = 0;

protected:
    ~PanelMouse() = default;
};

// One note panel on the strip. Its number is its place in the bar's panel array.
class NotePanel final : public PictureBox {
    Q_OBJECT
public:
    NotePanel(int number, QWidget* parent, PanelMouse* mouse = nullptr);
    int Number() const { return number_; }
    // What a screen reader's "press" and "show menu" do: a click, the note menu. They come
    // from outside the program, so they run once the request has been answered.
    void PressLater();
    void ShowMenuLater();

protected:
    // The keyboard's focus shows as a dotted frame inside the border.
    void paintEvent(QPaintEvent* event) override;
    // The receiver is told last: what it does may take the panel away.
    void Pressed(QMouseEvent* event) override;
    void Clicked() override;
    void DoubleClicked() override;

private:
    int number_;
    PanelMouse* mouse_;
};

// The one place a note panel is painted. Every caller (start-up, save, delete, colour change, a
// fired reminder) goes through it, so a panel always looks the way start-up would build it.
class PanelPainter final {
public:
    PanelPainter(QImage clock, QImage key);

    // Paints note n's panel from the store in its current style.
    void Paint(PictureBox& panel, int n, const SettingsStore& store,
               const RemindedNotes* reminded = nullptr) const;
    // Paints `style` with the given plain colours and caption text.
    void Paint(PictureBox& panel, PanelStyle style, const QColor& plainBack,
               const QColor& plainText, const QString& text) const;

    const QImage& ClockPicture() const { return clock_; }
    const QImage& KeyPicture() const { return key_; }

private:
    QImage clock_;
    QImage key_;
};

} // namespace quillet

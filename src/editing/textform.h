// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quillet {

// What the reminder row's fields hold while no reminder is set. A save refuses a reminder whose
// fields both still hold them: the user never filled the row in. In the user's language, so
// asked for whenever needed, never kept from before the catalogue was loaded.
QString TimePlaceholder();
QString DatePlaceholder();

class Main;
class NotePanel;
class NoteTextBox;
struct Services;

// The note editor: a small window without a title bar in which a note is written, changed, read
// or shown when its reminder fires. Callers put it into one of four views with the set-ups
// below. The shared window of the new-note, edit and read views comes from
// NoteCommands::SharedEditor(); a fired reminder gets a window of its own: `new TextForm(bar)`.
// A window destroys itself when it closes.
class TextForm final : public QWidget {
    Q_OBJECT
public:
    explicit TextForm(Main& bar);
    ~TextForm() override;

    // The captions of cmdOk, which tell the save handler the view: "Ok" writes a new note, "Save"
    // a stored one, "Close" only closes. Every view sets and every reader compares these, so
    // the rule holds in every language.
    static QString OkCaption();
    static QString SaveCaption();
    static QString CloseCaption();

    // --- The four views, each set up in its order of steps.
    // Writing a new note whose empty panel New has just added as number `newPanel`.
    void SetUpNewNoteView(int newPanel);
    // Changing stored note `note`. Ticking the boxes for a locked note or a reminder, and filling
    // the fields, is left to the caller (steps after the window is shown).
    void SetUpEditView(int note, const QString& text);
    void SetUpReadView(const QString& text);
    // Shows `text` read-only above all windows, headed "Today is: " with the present moment.
    void SetUpReminderView(const QString& text);

    // --- Handlers. Ticking or unticking a box from code runs its handler, as a click does.
    void chkTime_Click();
    void chkPswd_Click();
    void cmdCan_Click();
    // Tell the user the date (time) is not valid; the focus goes to the field to correct.
    void CheckDate();
    void CheckTime();
    // Dragging by the background with any button; positions in client twips.
    void p_MouseDown(QPoint twips);
    void p_MouseMove(QPoint twips);
    void p_MouseUp();

    // A stop message box while the window is not kept on top; afterwards the window is on top
    // again, and so is the bar when `barToo` and the bar is meant to stay on top. False when the
    // window was closed meanwhile.
    bool StopMessage(const QString& text, bool barToo);
    // A question with Yes and No (No the default), shown the same way. True only for Yes, and
    // only while the window is still open.
    bool YesNoQuestion(const QString& text);

    // --- The note this window writes to. It follows the note when a delete renumbers it and
    // knows when the note itself was deleted, whatever panel was clicked meanwhile.
    int Note() const { return note_; }
    // Set from the new-note view on: the note has nothing stored yet.
    bool IsNewNote() const { return newNote_; }
    // The note was deleted (or all notes were) while the window was open.
    bool NoteGone() const { return gone_; }
    // The empty panel of a new note that has nothing stored yet, as long as it is the last
    // panel (a delete may have moved it up); Cancel takes it away again. Null otherwise.
    NotePanel* PendingPanel() const;
    // The number of a new note whose empty panel a delete moved into the number it freed,
    // where it is stored as an empty note; 0 otherwise.
    int MovedEmptyNewNote() const;
    // A save has written the note: it is no longer new.
    void NoteSaved(int note);
    // The edit view of a note whose stored text cannot be opened: the window shows nothing of
    // it, and a save writes over it only once the user agreed.
    void SetTextUnopened(bool unopened) { textUnopened_ = unopened; }
    bool TextUnopened() const { return textUnopened_; }
    // The window shows the opened text of a locked note: when it closes, nothing of that text
    // may outlive it, not even the selection the desktop offers to other programs.
    void SetHoldsSecret(bool holds) { holdsSecret_ = holds; }

    // Enter presses cmdOk when it is the default button, Esc when it is the cancel button.
    bool OkIsDefault() const { return okIsDefault_; }
    bool OkIsCancel() const { return okIsCancel_; }

    // Closes the window and destroys it once no handler of it is running any more.
    void CloseWindow();
    bool IsClosing() const { return closing_; }

    Main& bar() const { return bar_; }
    const Services& services() const;
    // Outer geometry in twips: the window's left and top on the screen, its width and height.
    QRect GeometryTwips() const { return outer_; }

    // Controls, by the names the program has always used.
    QWidget* p = nullptr;
    QLabel* Label1 = nullptr;
    NoteTextBox* txt = nullptr;
    QCheckBox* chkTime = nullptr;
    QLineEdit* txtTime = nullptr;
    QLineEdit* txtDate = nullptr;
    QCheckBox* chkPswd = nullptr;
    QLineEdit* txtPswd = nullptr;
    QLabel* lbl = nullptr;
    QLineEdit* cnfPswd = nullptr;
    QWidget* Line1 = nullptr;
    QWidget* Line2 = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCan = nullptr;

signals:
    void closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupWindow();
    void setupControls();
    void setupFields();
    void FitReminderRow();
    void setupButtons();
    void setupTabOrder();
    void wireHandlers();
    void followNotes();

    QLineEdit* MakeField(const char* name, const QString& text, const QRect& twips);
    void Place(QWidget* control, const QRect& twips);
    void PlaceLabel(QLabel* label, int left, int top);
    // The view's choice of Enter for cmdOk. The button's own default flag is not it: a push
    // button outside a dialog drops that flag whenever the focus leaves it.
    void SetOkDefault(bool on);
    void SetOuterHeight(int twips);
    void MoveTo(int leftTwips, int topTwips);
    void ShowModeless(QWidget* focus);
    // A set-up that turns a window away from a note still being written gives that note up,
    // as Cancel does, so no empty panel is left behind and New comes back.
    void GiveUpNewNote();
    void SetReadOnlyLook();
    // Moves a window that would open exactly over another note window aside until it is clear.
    void StepClearOfOtherWindows();
    void HideReminderAndPasswordRows();
    void EnterAsTab(QLineEdit* field);
    void txtTime_KeyPress(QKeyEvent* event);
    void txtDate_KeyPress(QKeyEvent* event);
    void txtPswd_KeyPress(QKeyEvent* event);
    void cnfPswd_KeyPress(QKeyEvent* event);
    bool p_Event(QEvent* event);
    void DestroyWhenIdle();
    void ForgetSecret();

    Main& bar_;
    QWidget* client_ = nullptr;
    QRect outer_;
    bool okIsDefault_ = true;
    bool okIsCancel_ = false;

    // Drag state: on while a button is held on the background; the grab point in client twips.
    bool dragging_ = false;
    qint16 grabX_ = 0;
    qint16 grabY_ = 0;

    int note_ = 0;
    bool newNote_ = false;
    bool gone_ = false;
    bool textUnopened_ = false;
    bool holdsSecret_ = false;

    int busy_ = 0;
    bool closing_ = false;
};

} // namespace quillet

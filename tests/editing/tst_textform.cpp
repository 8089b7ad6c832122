// SPDX-License-Identifier: GPL-3.0-or-later
// The note editor window: its controls, its four views, its rows, keys, dragging and Cancel.
#include "editing/editorrig.h"
#include "platform/twips.h"
#include "store/notekeys.h"

#include <QAccessible>
#include <QAction>

using namespace quillet;
using quillet::test::EditorRig;
using quillet::test::FlushDeletes;
using quillet::test::Press;
using quillet::test::Tick;
using quillet::test::TypeInto;

namespace {

// Looks a control up by its object name, at any depth under the form. It gives null when no child
// has that name or type, and callers here dereference the result directly, so a misspelt name
// crashes the test rather than failing it.
template <class T = QWidget> T* Control(TextForm* form, const char* name) {
    return form->findChild<T*>(QString::fromLatin1(name));
}

// Serves both as the switch value for Open and as a test data column, where a row picks the view
// it runs in.
enum class View { NewNote, Edit, Read, Reminder };

// Opens the editor in one of its views the way its callers do.
QPointer<TextForm> Open(EditorRig& rig, View view) {
    // The result is a QPointer because many tests close the window and then ask whether it is
    // gone. Read goes through the shared editor of rig.notes, while Reminder builds a separate
    // window on every call, parented to the bar.
    switch (view) {
    case View::NewNote:
        return rig.New();
    case View::Edit:
        return rig.Edit(1);
    case View::Read: {
        TextForm& f = rig.notes.SharedEditor();
        f.SetUpReadView(QStringLiteral("note 1"));
        return &f;
    }
    case View::Reminder: {
        auto* f = new TextForm(rig.bar());
        f->SetUpReminderView(QStringLiteral("note 1"));
        return f;
    }
    }
    // Reached only by a value outside the four enumerators, since every case above returns.
    return nullptr;
}

} // namespace

// Needed before View can be a QFETCH column. The macro has to stand at global scope, where the
// name from the unnamed namespace is still visible.
Q_DECLARE_METATYPE(View)

class TestTextForm final : public QObject {
    Q_OBJECT
private slots:
    // Qt runs this after each data row as well as after each plain test, so deletions still
    // pending from one row are carried out before the next row starts.
    void cleanup() { FlushDeletes(); }

    void controlsSitWhereDesigned_data() {
        // Positions are written in twips, 15 to the pixel, and compared in pixels after TwipsToPx.
        // For example txt at 120, 240 is expected at pixel 8, 16.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("twips");
        QTest::newRow("txt") << "txt" << QRect(120, 240, 3675, 1455);
        QTest::newRow("chkTime") << "chkTime" << QRect(120, 1800, 1935, 255);
        // Moved and shared by what the locale (here en_US) writes into them at its widest, so
        // that its dates and times show whole beside the caption.
        QTest::newRow("txtTime") << "txtTime" << QRect(1965, 1800, 960, 285);
        // The two fields end flush with txt: 1965 + 960 = 2925, then a gap of 15 twips (one
        // pixel), then 2940 + 855 = 3795, which equals 120 + 3675. Widening one field means
        // narrowing the other.
        QTest::newRow("txtDate") << "txtDate" << QRect(2940, 1800, 855, 285);
        QTest::newRow("chkPswd") << "chkPswd" << QRect(120, 2160, 2280, 255);
        QTest::newRow("txtPswd") << "txtPswd" << QRect(2400, 2160, 1395, 285);
        QTest::newRow("cnfPswd") << "cnfPswd" << QRect(2400, 2520, 1395, 285);
        QTest::newRow("Line1") << "Line1" << QRect(120, 2880, 3680, 15);
        // This is 20 twips below Line1, a little over one pixel, so the lines fall on neighbouring
        // pixel rows: 2880 / 15 = 192 and 2900 / 15 = 193.3.
        QTest::newRow("Line2") << "Line2" << QRect(120, 2900, 3680, 15);
        QTest::newRow("cmdOk") << "cmdOk" << QRect(360, 3000, 1455, 375);
        QTest::newRow("cmdCan") << "cmdCan" << QRect(2040, 3000, 1455, 375);
        // The background is 3975 wide, one pixel more than the 3960 of the client area, so it
        // reaches past the right edge.
        QTest::newRow("p") << "p" << QRect(0, 0, 3975, 3495);
    }
    void controlsSitWhereDesigned() {
        QFETCH(QString, name);
        QFETCH(QRect, twips);
        // The rig must be declared before the form. Locals are destroyed in reverse order, so the
        // form goes first; a bar destroyed earlier would take its editor windows with it, as
        // windowsGoWithTheBar checks, and this one lives on the stack.
        EditorRig rig;
        TextForm form(rig.bar());
        auto* c = form.findChild<QWidget*>(name);
        QVERIFY(c);
        QCOMPARE(c->geometry(), TwipsToPx(twips));
    }

    // A screen reader names every field of the editor.
    void fieldsAreNamedForScreenReaders_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("said");
        QTest::newRow("txt") << "txt"
                             << "Note text";
        QTest::newRow("txtTime") << "txtTime"
                                 << "Reminder time";
        QTest::newRow("txtDate") << "txtDate"
                                 << "Reminder date";
        QTest::newRow("txtPswd") << "txtPswd"
                                 << "Password";
        // The spoken name has no colon, unlike the caption of lbl beside the field.
        QTest::newRow("cnfPswd") << "cnfPswd"
                                 << "Confirm Password";
        QTest::newRow("chkTime") << "chkTime"
                                 << "Get this Message at:";
        QTest::newRow("chkPswd") << "chkPswd"
                                 << "Open only with Password:";
        QTest::newRow("cmdOk") << "cmdOk"
                               << "Ok";
    }
    void fieldsAreNamedForScreenReaders() {
        QFETCH(QString, name);
        QFETCH(QString, said);
        EditorRig rig;
        TextForm form(rig.bar());
        // Qt owns and caches the interface, so the test must not delete it. A name that finds no
        // widget passes null here, gets null back and fails on the next check.
        QAccessibleInterface* a =
            QAccessible::queryAccessibleInterface(form.findChild<QWidget*>(name));
        QVERIFY(a);
        QCOMPARE(a->text(QAccessible::Name), said);
    }

    void windowIsAFramelessCentredDialog() {
        EditorRig rig;
        TextForm form(rig.bar());
        QVERIFY(form.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(form.windowFlags().testFlag(Qt::Tool));
        // Client 3960 x 3495 inside a three-pixel dialog frame, centred on 15360 x 11520.
        QCOMPARE(form.GeometryTwips(), QRect(5655, 3967, 4050, 3585));
        QCOMPARE(form.size(), QSize(270, 239));
        // The pixel position is derived from the twips: 5655 / 15 = 377 exactly, and 3967 / 15 =
        // 264.5 less a little, which becomes 264.
        QCOMPARE(form.pos(), QPoint(377, 264));
        // The window and p paint their backgrounds separately, so both must take the button colour
        // or the part of the window outside p would show in another shade.
        const QColor face = form.palette().color(QPalette::Button);
        QCOMPARE(form.palette().color(QPalette::Window), face);
        QCOMPARE(form.p->palette().color(QPalette::Window), face);
        QVERIFY(form.p->autoFillBackground());
        // The background lies under every other control.
        QCOMPARE(form.p->parentWidget()->children().indexOf(form.p), 0);
        QCOMPARE(form.Label1->pos(), QPoint(8, 0));
        // The caption is level with the field it describes: cnfPswd starts at 2520 twips, and 2520
        // / 15 = 168.
        QCOMPARE(form.lbl->pos(), QPoint(61, 168));
        QCOMPARE(form.txt->font().pointSize(), 9);
        QVERIFY(form.txt->font().bold());
        QCOMPARE(form.txt->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }

    void controlsStartInTheirDesignedState() {
        EditorRig rig;
        TextForm form(rig.bar());
        QCOMPARE(form.Label1->text(), QStringLiteral("Enter the text, please!"));
        QCOMPARE(form.txt->Text(), QString());
        QCOMPARE(form.chkTime->text(), QStringLiteral("Get this Message at:"));
        QCOMPARE(form.chkPswd->text(), QStringLiteral("Open only with Password:"));
        QCOMPARE(form.lbl->text(), QStringLiteral("Confirm Password:"));
        QVERIFY(!form.chkTime->isChecked() && !form.chkPswd->isChecked());
        QVERIFY(form.chkTime->isEnabled() && form.chkPswd->isEnabled());
        QCOMPARE(form.txtTime->text(), QStringLiteral("Time"));
        QCOMPARE(form.txtDate->text(), QStringLiteral("Date"));
        QCOMPARE(form.txtTime->alignment(), Qt::AlignCenter);
        QCOMPARE(form.txtDate->alignment(), Qt::AlignCenter);
        // The casts give the braced list a single element type; with mixed pointer types the loop
        // could not deduce one.
        for (QWidget* off :
             {static_cast<QWidget*>(form.txtTime), static_cast<QWidget*>(form.txtDate),
              static_cast<QWidget*>(form.txtPswd), static_cast<QWidget*>(form.cnfPswd),
              static_cast<QWidget*>(form.lbl)}) {
            QVERIFY2(!off->isEnabled(), qPrintable(off->objectName()));
        }
        QCOMPARE(form.cmdOk->text(), QStringLiteral("Ok"));
        QVERIFY(form.OkIsDefault());
        QVERIFY(!form.OkIsCancel());
        QCOMPARE(form.cmdCan->text(), QStringLiteral("Cancel"));
        // The form has not been shown, so isVisible would be false for every control. isHidden
        // tells a control that was hidden on purpose from one merely waiting for its window.
        QVERIFY(form.cmdCan->isHidden());
    }

    void tabOrderRunsThroughTheRows() {
        EditorRig rig;
        TextForm form(rig.bar());
        const QStringList named{"txt",     "chkTime", "txtTime", "txtDate", "chkPswd",
                                "txtPswd", "cnfPswd", "cmdOk",   "cmdCan"};
        QStringList order;
        QWidget* w = form.txt;
        // The focus chain is a ring, so the walk ends when it comes back to txt. It tests the
        // focus policy but not whether a control is enabled or visible, which is why the disabled
        // fields and the hidden cmdCan count too. Unnamed helper widgets and labels on the ring
        // are passed over.
        do {
            if (named.contains(w->objectName()) && (w->focusPolicy() & Qt::TabFocus)) {
                order << w->objectName();
            }
            w = w->nextInFocusChain();
        } while (w != form.txt);
        QCOMPARE(order, named);
        QCOMPARE(form.p->focusPolicy(), Qt::NoFocus);
    }

    void passwordFieldsMaskAndStopAtEight() {
        EditorRig rig;
        TextForm* form = rig.New();
        // Both password fields start disabled, and ticking the box is what lets them take keys.
        Tick(form->chkPswd);
        QTest::keyClicks(form->txtPswd, QStringLiteral("123456789"));
        QCOMPARE(form->txtPswd->text(), QStringLiteral("12345678"));
        QCOMPARE(form->txtPswd->displayText(), QStringLiteral("********"));
        form->cnfPswd->setFocus();
        // Inserting goes round the key events, so this shows that the limit belongs to the field
        // and not to key handling: the first eight characters, "pasted-t", stay and the rest are
        // dropped.
        form->cnfPswd->insert(QStringLiteral("pasted-too-long")); // what a paste does
        QCOMPARE(form->cnfPswd->text(), QStringLiteral("pasted-t"));
        QCOMPARE(form->cnfPswd->displayText(), QStringLiteral("********"));
    }

    void newNoteViewSetUp() {
        EditorRig rig;
        TextForm* form = rig.New();
        QVERIFY(form && form->isVisible());
        QCOMPARE(form->cmdOk->text(), QStringLiteral("Ok"));
        // The designed state has Ok as default button. This view turns that off, so Enter can
        // start a new line in the text, which enterAndEscape checks.
        QVERIFY(!form->OkIsDefault());
        QCOMPARE(form->Label1->text(), QStringLiteral("Enter the text, please!"));
        for (const char* name : {"chkTime", "txtTime", "txtDate", "chkPswd", "txtPswd", "cmdCan"}) {
            QVERIFY2(Control(form, name)->isVisible(), name);
        }
        QCOMPARE(form->focusWidget(), form->txt);
        // The rig records stacking calls in order, with the window and the flag. A single entry
        // shows that opening put the form on top and made no call for the bar.
        QCOMPARE(rig.stacking.calls.size(), 1);
        QCOMPARE(rig.stacking.calls[0].window.data(), form);
        QVERIFY(rig.stacking.calls[0].topmost);
    }

    void editViewSetUp() {
        EditorRig rig(1);
        TextForm* form = rig.Edit(1);
        QCOMPARE(form->txt->Text(), QStringLiteral("note 1"));
        QCOMPARE(form->cmdOk->text(), QStringLiteral("Save"));
        QVERIFY(!form->OkIsDefault());
        QVERIFY(form->cmdCan->isVisible());
        QCOMPARE(form->Label1->text(), QStringLiteral("Edit the note..."));
        for (const char* name : {"chkTime", "txtTime", "txtDate", "chkPswd", "txtPswd"}) {
            QVERIFY2(Control(form, name)->isVisible(), name);
        }
        QCOMPARE(form->focusWidget(), form->txt);
        // "note 1" has six characters, so the cursor stands at the end and typing adds to the note
        // instead of going in front of it.
        QCOMPARE(form->txt->textCursor().position(), 6);
        QVERIFY(rig.stacking.IsTopmost(form));
        QCOMPARE(form->Note(), 1);
    }

    void readAndReminderViewsSetUp_data() {
        QTest::addColumn<View>("view");
        QTest::addColumn<int>("outerHeight");
        QTest::addColumn<bool>("topmost");
        // The two heights differ by 10 twips, less than one pixel. That is why the test compares
        // the exact twips as well as the pixel height, which might not tell them apart.
        QTest::newRow("read") << View::Read << 2380 << false;
        QTest::newRow("reminder") << View::Reminder << 2390 << true;
    }
    void readAndReminderViewsSetUp() {
        QFETCH(View, view);
        QFETCH(int, outerHeight);
        QFETCH(bool, topmost);
        EditorRig rig(1);
        QPointer<TextForm> form = Open(rig, view);
        QCOMPARE(form->txt->Text(), QStringLiteral("note 1"));
        QCOMPARE(form->cmdOk->text(), QStringLiteral("Close"));
        // One button answers both keys: as default it takes Enter, as cancel button it takes
        // Escape.
        QVERIFY(form->OkIsDefault() && form->OkIsCancel());
        // With the lower rows hidden, the button moves up from 3000 to 1800, where chkTime sits in
        // the full window. It ends at 1800 + 375 = 2175, and p shrinks to 2295, leaving 120 twips
        // below it.
        QCOMPARE(form->cmdOk->geometry(), TwipsToPx(QRect(1200, 1800, 1455, 375)));
        QVERIFY(form->txt->isReadOnly());
        // Read-only text takes the colour of the window, so it does not look like a field to type
        // in.
        QCOMPARE(form->txt->palette().color(QPalette::Base),
                 form->palette().color(QPalette::Window));
        QCOMPARE(form->p->geometry(), TwipsToPx(QRect(0, 0, 3975, 2295)));
        QCOMPARE(form->GeometryTwips().height(), outerHeight);
        QCOMPARE(form->height(), TwipsToPx(outerHeight));
        for (const char* name : {"chkTime", "txtTime", "txtDate", "chkPswd", "txtPswd", "cmdCan"}) {
            QVERIFY2(!Control(form, name)->isVisible(), name);
        }
        QVERIFY(form->isVisible());
        QCOMPARE(form->focusWidget(), form->cmdOk);
        QCOMPARE(rig.stacking.IsTopmost(form), topmost);
        if (view == View::Read) {
            QCOMPARE(form->Label1->text(), QString());
        } else {
            // The rig's clock stands at noon on 22 December 2026, so the expected text can be
            // written out in full. The same moment appears in the reminder row and in the check
            // messages.
            QCOMPARE(form->Label1->text(), QStringLiteral("Today is: 12/22/2026, 12:00:00 PM"));
            QVERIFY(form->Label1->font().bold());
            QCOMPARE(form->Label1->palette().color(QPalette::WindowText), QColor(230, 0, 0));
            // A reminder window is not the shared editor of rig.notes, so the test that opened it
            // deletes it. If an earlier check fails and returns, it goes with the bar instead.
            delete form.data();
        }
    }

    // Every reminder that fires gets a window of its own, beside the shared editor.
    void reminderWindowsAreOnePerReminder() {
        EditorRig rig(1);
        TextForm* shared = rig.Edit(1);
        QPointer<TextForm> first = Open(rig, View::Reminder);
        QPointer<TextForm> second = Open(rig, View::Reminder);
        QVERIFY(first != second && first != shared && second != shared);
        QVERIFY(first->isVisible() && second->isVisible() && shared->isVisible());
        // Closing one reminder must destroy that window alone. The other reminder and the shared
        // editor stay visible, and OpenEditor still gives the shared one.
        Press(first->cmdOk);
        FlushDeletes();
        QVERIFY(!first);
        QVERIFY(second->isVisible() && shared->isVisible());
        QCOMPARE(rig.notes.OpenEditor(), shared);
        delete second.data();
    }

    // The shared window is made on first use and destroyed on closing, so the next opening
    // starts from the designed state.
    void sharedWindowStartsAfreshEachOpening() {
        EditorRig rig(1);
        // OpenEditor reports the shared window without making it, so it is null both before the
        // first opening and after the window has closed.
        QVERIFY(!rig.notes.OpenEditor());
        QPointer<TextForm> first = Open(rig, View::Read);
        QCOMPARE(rig.notes.OpenEditor(), first.data());
        Press(first->cmdOk);
        FlushDeletes();
        QVERIFY(!first);
        QVERIFY(!rig.notes.OpenEditor());
        // The read view had made the text read-only, shortened the window to 2380 and moved Ok to
        // 1200, 1800. All of that has to be back to normal here, at 3585 and 360, 3000, because
        // this is a new window.
        TextForm* second = rig.Edit(1);
        QVERIFY(!second->txt->isReadOnly());
        QCOMPARE(second->GeometryTwips().height(), 3585);
        QCOMPARE(second->cmdOk->geometry(), TwipsToPx(QRect(360, 3000, 1455, 375)));
    }

    void reminderRow() {
        EditorRig rig;
        TextForm* form = rig.New();
        // This text is put in first to show that ticking the box replaces whatever the field holds
        // with the current time.
        form->txtTime->setText(QStringLiteral("typed"));
        Tick(form->chkTime);
        QCOMPARE(form->txtDate->text(), QStringLiteral("12/22/2026"));
        QCOMPARE(form->txtTime->text(), QStringLiteral("12:00:00 PM"));
        QVERIFY(form->txtDate->isEnabled() && form->txtTime->isEnabled());
        // A note has either a reminder or a password. Ticking one box disables the other, and
        // unticking it enables the other again.
        QVERIFY(!form->chkPswd->isEnabled());
        Tick(form->chkPswd); // refused while a reminder is set
        QVERIFY(!form->chkPswd->isChecked());
        Tick(form->chkTime);
        QCOMPARE(form->txtDate->text(), QStringLiteral("Date"));
        QCOMPARE(form->txtTime->text(), QStringLiteral("Time"));
        QVERIFY(!form->txtDate->isEnabled() && !form->txtTime->isEnabled());
        QVERIFY(form->chkPswd->isEnabled());
        // Ticking from code runs the same reaction.
        form->chkTime->setChecked(true);
        QCOMPARE(form->txtDate->text(), QStringLiteral("12/22/2026"));
    }

    void passwordRow() {
        EditorRig rig;
        TextForm* form = rig.New();
        Tick(form->chkPswd);
        QVERIFY(form->txtPswd->isEnabled() && form->cnfPswd->isEnabled() && form->lbl->isEnabled());
        // The time and date fields are disabled along with their box, even though they were
        // already disabled in the designed state. Unticking below is what enables them.
        QVERIFY(!form->chkTime->isEnabled() && !form->txtTime->isEnabled() &&
                !form->txtDate->isEnabled());
        QCOMPARE(form->focusWidget(), form->txtPswd);
        QTest::keyClicks(form->txtPswd, QStringLiteral("abc"));
        Tick(form->chkTime); // refused while a password is set
        QVERIFY(!form->chkTime->isChecked());
        Tick(form->chkPswd);
        QVERIFY(!form->txtPswd->isEnabled() && !form->cnfPswd->isEnabled() &&
                !form->lbl->isEnabled());
        QVERIFY(form->chkTime->isEnabled() && form->txtTime->isEnabled() &&
                form->txtDate->isEnabled());
        // Unticking keeps the typed password, whereas unticking chkTime puts the words "Date" and
        // "Time" back into its fields.
        QCOMPARE(form->txtPswd->text(), QStringLiteral("abc"));
        // The reminder fields can now be typed into while their box stays unticked.
        QCOMPARE(form->txtTime->text(), QStringLiteral("Time"));
        TypeInto(form->txtTime, QStringLiteral("9:05"));
        QCOMPARE(form->txtTime->text(), QStringLiteral("9:05"));
        QVERIFY(!form->chkTime->isChecked());
    }

    // Enter in a one-line field moves the focus to the next control that can take it, skipping
    // disabled ones, instead of pressing a button. Both the main and the keypad Enter are tried.
    void enterInTheFieldsMovesOn() {
        EditorRig rig;
        TextForm* form = rig.New();
        Tick(form->chkTime);
        form->txtTime->setFocus();
        QTest::keyClick(form->txtTime, Qt::Key_Return);
        QCOMPARE(form->focusWidget(), form->txtDate);
        QTest::keyClick(form->txtDate, Qt::Key_Enter);
        QCOMPARE(form->focusWidget(), form->cmdOk); // past chkPswd, disabled by the reminder
        // The reminder has to be unticked first, because chkPswd is disabled while it is set and
        // would refuse the tick.
        Tick(form->chkTime);
        Tick(form->chkPswd);
        QCOMPARE(form->focusWidget(), form->txtPswd);
        QTest::keyClick(form->txtPswd, Qt::Key_Return);
        QCOMPARE(form->focusWidget(), form->cnfPswd);
        QTest::keyClick(form->cnfPswd, Qt::Key_Return);
        QCOMPARE(form->focusWidget(), form->cmdOk);
        QCOMPARE(form->txtPswd->text(), QString()); // Enter typed nothing
    }

    void enterAndEscape_data() {
        QTest::addColumn<View>("view");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("closes");
        QTest::newRow("new-note, Enter") << View::NewNote << int(Qt::Key_Return) << false;
        QTest::newRow("new-note, Esc") << View::NewNote << int(Qt::Key_Escape) << false;
        QTest::newRow("edit, Enter") << View::Edit << int(Qt::Key_Return) << false;
        QTest::newRow("edit, Esc") << View::Edit << int(Qt::Key_Escape) << false;
        QTest::newRow("read, Enter") << View::Read << int(Qt::Key_Return) << true;
        QTest::newRow("read, Esc") << View::Read << int(Qt::Key_Escape) << true;
        QTest::newRow("reminder, Enter") << View::Reminder << int(Qt::Key_Enter) << true;
        QTest::newRow("reminder, Esc") << View::Reminder << int(Qt::Key_Escape) << true;
    }
    void enterAndEscape() {
        QFETCH(View, view);
        QFETCH(int, key);
        QFETCH(bool, closes);
        EditorRig rig(1);
        QPointer<TextForm> form = Open(rig, view);
        // Taken after the window is open, so the comparison below covers only what the key presses
        // did.
        const QStringList before = rig.Snapshot();
        const QString text = form->txt->Text();
        // In the text and on the focused control alike.
        QTest::keyClick(form->txt, Qt::Key(key));
        // Where the first press closes the window, there is nothing left to send a second one to.
        if (!closes) {
            QTest::keyClick(form->focusWidget(), Qt::Key(key));
        }
        FlushDeletes();
        QCOMPARE(bool(form), !closes);
        QCOMPARE(rig.Snapshot(), before);
        if (!closes) {
            QVERIFY(form->isVisible());
            const bool enter = key != Qt::Key_Escape;
            // In both writing views the focus is on txt, so both presses land in the text and each
            // Enter adds one CR LF: "note 1" becomes "note 1\r\n\r\n". Escape leaves the text as
            // it was.
            QCOMPARE(form->txt->Text(), enter ? text + QStringLiteral("\r\n\r\n") : text);
        }
    }

    // The user clicks into the text (to select some of it) before pressing the key: the focus
    // leaves "Close" for the text, and Enter must still close the window.
    void enterClosesWhateverHasFocus_data() {
        QTest::addColumn<View>("view");
        QTest::addColumn<int>("key");
        QTest::newRow("read, Enter") << View::Read << int(Qt::Key_Return);
        QTest::newRow("read, keypad Enter") << View::Read << int(Qt::Key_Enter);
        QTest::newRow("reminder, Enter") << View::Reminder << int(Qt::Key_Return);
        QTest::newRow("reminder, Esc") << View::Reminder << int(Qt::Key_Escape);
    }
    void enterClosesWhateverHasFocus() {
        QFETCH(View, view);
        QFETCH(int, key);
        EditorRig rig(1);
        QPointer<TextForm> form = Open(rig, view);
        // QApplication::focusWidget answers for the active window, so the form is activated first
        // and the next check waits until the focus has arrived.
        QApplication::setActiveWindow(form);
        QTRY_COMPARE(QApplication::focusWidget(), form->cmdOk);
        // A text edit receives its mouse events on the viewport, so the click goes there, while
        // the focus it brings lands on txt itself.
        QTest::mouseClick(form->txt->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
        QCOMPARE(QApplication::focusWidget(), form->txt);
        // The key goes to whichever widget really has the focus, now the read-only text, and must
        // still reach the button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        FlushDeletes();
        QVERIFY(!form);
    }

    void enterOnTheFocusedButtonPressesIt() {
        EditorRig rig;
        QPointer<TextForm> form = rig.New();
        // Ok is not the default in this view, so the button that receives Enter has to act on it
        // itself.
        QTest::keyClick(form->cmdCan, Qt::Key_Return);
        FlushDeletes();
        QVERIFY(!form);
        // The bar has one panel with no notes and one more for each note, so a count of 1 means
        // that nothing was added.
        QCOMPARE(rig.bar().PanelCount(), 1);
    }

    void dragsWithAnyButton_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("press");
        const int press = int(QEvent::MouseButtonPress);
        // The second press of a quick pair comes as a double click and grabs the window too.
        const int again = int(QEvent::MouseButtonDblClick);
        QTest::newRow("left") << int(Qt::LeftButton) << press;
        QTest::newRow("right") << int(Qt::RightButton) << press;
        QTest::newRow("middle") << int(Qt::MiddleButton) << press;
        QTest::newRow("left, soon after a press") << int(Qt::LeftButton) << again;
        QTest::newRow("right, soon after a press") << int(Qt::RightButton) << again;
    }
    void dragsWithAnyButton() {
        QFETCH(int, button);
        QFETCH(int, press);
        EditorRig rig;
        TextForm* form = rig.New();
        const QRect start = form->GeometryTwips();
        // Positions are given as the window system reports them: the screen position is the
        // pointer's, the local one still as if the window had not moved yet.
        const QPoint origin = form->p->mapToGlobal(QPoint(0, 0));
        auto send = [&](QEvent::Type type, QPoint px, Qt::MouseButton b, Qt::MouseButtons held) {
            // For a move, Qt expects NoButton as the button that caused the event, with the
            // buttons held down in the separate mask. Presses and releases name their button.
            QMouseEvent e(type, px, origin + px, b, held, Qt::NoModifier);
            QCoreApplication::sendEvent(form->p, &e);
        };
        const auto b = Qt::MouseButton(button);
        send(QEvent::Type(press), {100, 200}, b, b);
        send(QEvent::MouseMove, {110, 198}, Qt::NoButton, b);
        send(QEvent::MouseMove, {120, 195}, Qt::NoButton, b);
        // The shift is measured from the press: 120 - 100 = 20 and 195 - 200 = -5 pixels, which is
        // 300 and -75 twips. The move in between guards against counting twice; adding up the
        // local offsets of both moves would give 30 and -7 pixels.
        QCOMPARE(form->GeometryTwips().topLeft(), start.topLeft() + QPoint(300, -75));
        QCOMPARE(form->pos(),
                 TwipsToPx(QRect(start.topLeft() + QPoint(300, -75), QSize())).topLeft());
        send(QEvent::MouseButtonRelease, {120, 195}, b, Qt::NoButton);
        // With the button up, a further move must leave the window where it was dropped, so the
        // release has to end the drag.
        send(QEvent::MouseMove, {150, 150}, Qt::NoButton, Qt::NoButton);
        QCOMPARE(form->GeometryTwips().topLeft(), start.topLeft() + QPoint(300, -75));
    }

    // A press on a label is a press on the background.
    void labelsAreBackground() {
        EditorRig rig;
        TextForm* form = rig.New();
        // With this attribute Qt passes mouse events on to the widget underneath, so a drag can
        // start on the caption as well.
        QVERIFY(form->Label1->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(form->lbl->testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    void cancel_data() {
        QTest::addColumn<View>("view");
        QTest::newRow("new-note") << View::NewNote;
        QTest::newRow("edit") << View::Edit;
    }
    void cancel() {
        QFETCH(View, view);
        EditorRig rig(2);
        const QStringList before = rig.Snapshot();
        // The picture of the second panel is kept before the editor opens, so any repainting that
        // changes a pixel shows up after Cancel.
        const QImage panel2 = rig.bar().Panel(2)->Canvas();
        QPointer<TextForm> form = Open(rig, view);
        QTest::keyClicks(form->txt, QStringLiteral(" changed"));
        Press(form->cmdCan);
        FlushDeletes();
        QVERIFY(!form);
        QVERIFY(!rig.notes.OpenEditor());
        QCOMPARE(rig.Snapshot(), before);
        QCOMPARE(rig.bar().PanelCount(), 3);
        // The bar's own strip is 300 twips and each note adds 305, so two notes give 910. A panel
        // left behind by Cancel would make it 1215.
        QCOMPARE(rig.bar().StripHeight(), 300 + 2 * 305);
        QCOMPARE(rig.bar().Panel(2)->Canvas(), panel2);
        QVERIFY(rig.bar().mnuNew->isEnabled());
    }

    void checkMessages_data() {
        QTest::addColumn<bool>("date");
        QTest::addColumn<bool>("barOnTop");
        QTest::newRow("date") << true << false;
        QTest::newRow("date, bar kept on top") << true << true;
        QTest::newRow("time") << false << false;
        QTest::newRow("time, bar kept on top") << false << true;
    }
    void checkMessages() {
        QFETCH(bool, date);
        QFETCH(bool, barOnTop);
        EditorRig rig;
        if (barOnTop) {
            // Done before the editor opens, so that the bar is already kept on top when the
            // message comes.
            rig.bar().mnuAOT_Click();
        }
        TextForm* form = rig.New();
        Tick(form->chkTime);
        TypeInto(form->txtTime, QStringLiteral("as typed"));
        // Clears the calls made by opening the window and by the bar's menu, so the counts below
        // cover the message alone.
        rig.stacking.calls.clear();
        bool notTopmostDuring = false;
        // The state has to be read while the message is up, because the form is topmost again by
        // the time the check returns.
        rig.dialogs.duringMessage = [&] { notTopmostDuring = !rig.stacking.IsTopmost(form); };
        // The check is called directly, and the message is expected whatever the field holds: in
        // the date rows txtDate still has the valid 12/22/2026 that ticking wrote.
        date ? form->CheckDate() : form->CheckTime();
        QCOMPARE(rig.dialogs.messages.size(), 1);
        QCOMPARE(rig.dialogs.messages[0].text,
                 date ? QStringLiteral(
                            "The entered date isn't valid! Today is Tuesday, December 22, 2026.")
                      : QStringLiteral("The entered time isn't valid! Now is 12:00:00 PM."));
        QCOMPARE(rig.dialogs.messages[0].icon, Dialogs::Icon::Stop);
        QCOMPARE(rig.dialogs.messages[0].buttons, Dialogs::Buttons::Ok);
        QVERIFY(notTopmostDuring);
        // The order matters: the form leaves the top before the message, returns after it, and
        // then a bar kept on top is raised again. That makes two calls, or three with such a bar.
        QCOMPARE(rig.stacking.calls.size(), barOnTop ? 3 : 2);
        QCOMPARE(rig.stacking.calls[0].window.data(), form);
        QVERIFY(!rig.stacking.calls[0].topmost);
        QCOMPARE(rig.stacking.calls[1].window.data(), form);
        QVERIFY(rig.stacking.calls[1].topmost);
        if (barOnTop) {
            QCOMPARE(rig.stacking.calls[2].window.data(), &rig.bar());
            QVERIFY(rig.stacking.calls[2].topmost);
        }
        QVERIFY(!rig.stacking.IsTopmost(&rig.bar()) || barOnTop);
        // The focus goes to the field the message was about, and the text typed there is kept for
        // correcting.
        QCOMPARE(form->focusWidget(), date ? form->txtDate : form->txtTime);
        QCOMPARE(form->txtTime->text(), QStringLiteral("as typed"));
        QVERIFY(form->isVisible());
    }

    // The window manager's close (a key or the task list) is Cancel where a note is written.
    void closedFromOutsideIsCancel() {
        EditorRig rig;
        QPointer<TextForm> form = rig.New();
        QTest::keyClicks(form->txt, QStringLiteral("draft"));
        form->close();
        FlushDeletes();
        QVERIFY(!form);
        QCOMPARE(rig.bar().PanelCount(), 1);
        QVERIFY(rig.bar().mnuNew->isEnabled());
        // No text comes back for the first note key, so the draft was dropped and not saved on
        // closing.
        QCOMPARE(rig.Stored("Notes", NoteKey(1)), QString());
    }

    // A long note is laid out in fewer paragraphs than lines; what the box gives back, and what
    // typing into it makes, is the note's text line for line with CR LF between the lines.
    void longNotesComeBackAsTheyWere_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("lineBreak");
        for (int lines : {3, 2000, 2001, 64 * 40 + 5}) {
            for (const char* lineBreak : {"\r\n", "\n", "\r"}) {
                // Percent encoding makes the line break readable in the row name: CR LF shows as
                // %0D%0A.
                QTest::addRow("%d lines, break %s", lines,
                              QByteArray(lineBreak).toPercentEncoding().constData())
                    << lines << QString::fromLatin1(lineBreak);
            }
        }
    }
    void longNotesComeBackAsTheyWere() {
        QFETCH(int, lines);
        QFETCH(QString, lineBreak);
        EditorRig rig(1);
        QPointer<TextForm> form = rig.Edit(1);
        QString text;
        QString expected;
        for (int i = 0; i < lines; ++i) {
            const QString line = i % 7 == 3 ? QString() : QStringLiteral("line %1 café").arg(i);
            text += line;
            expected += line;
            // No break follows the last line, so one that the box adds at the end would show as a
            // difference.
            if (i + 1 < lines) {
                text += lineBreak;
                expected += QLatin1String("\r\n");
            }
        }
        form->txt->SetText(text);
        QCOMPARE(form->txt->Text(), expected);
        form->txt->moveCursor(QTextCursor::End);
        QTest::keyClicks(form->txt, QStringLiteral("x"));
        QTest::keyClick(form->txt, Qt::Key_Return);
        QTest::keyClicks(form->txt, QStringLiteral("y"));
        form->txt->moveCursor(QTextCursor::Start);
        QTest::keyClick(form->txt, Qt::Key_Down);
        QTest::keyClicks(form->txt, QStringLiteral("z"));
        expected += QLatin1String("x\r\ny");
        expected.insert(expected.indexOf(u'\n') + 1, u'z');
        QCOMPARE(form->txt->Text(), expected);
    }

    void windowsGoWithTheBar() {
        // The rig is on the heap here so that it can be destroyed in the middle of the test, while
        // the two QPointers outlive it and show whether the windows went too.
        auto rig = std::make_unique<EditorRig>(1);
        QPointer<TextForm> reminder = Open(*rig, View::Reminder);
        QPointer<TextForm> shared = rig->Edit(1);
        rig.reset();
        QVERIFY(!reminder && !shared);
    }
};

QTEST_MAIN(TestTextForm)
#include "tst_textform.moc"

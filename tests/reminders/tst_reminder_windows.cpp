// Fired reminders in the real editor windows, and the timer coming back on with a saved reminder.
#include "editing/editorrig.h"
#include "reminders/remindertimer.h"
#include "store/notekeys.h"

#include <QApplication>

using namespace quillet;
using quillet::test::EditorRig;
using quillet::test::FlushDeletes;
using quillet::test::Press;
using quillet::test::TypeInto;

namespace {

QList<TextForm*> ReminderWindows(const TextForm* except = nullptr) {
    QList<TextForm*> found;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* form = qobject_cast<TextForm*>(w);
        if (form && form != except && form->isVisible() && !form->IsClosing()) {
            found << form;
        }
    }
    return found;
}

// A bar with the note commands and the reminder timer wired as the program has them.
class WiredRig : public EditorRig {
public:
    explicit WiredRig(int count) : EditorRig(count), timer(new ReminderTimer(bar())) {}
    ReminderTimer* timer;
};

} // namespace

class TestReminderWindows final : public QObject {
    Q_OBJECT
private slots:
    void eachFiredReminderGetsAWindowOfItsOwn() {
        WiredRig rig(2);
        rig.store().WriteValue(kTimes, NoteKey(1), QStringLiteral("12/22/2026 12:00:00, 001"));
        rig.store().WriteValue(kTimes, NoteKey(2), QStringLiteral("12/22/2026 12:00:00, 002"));
        TextForm* editor = rig.Edit(2);
        rig.clock.Set({QDate(2026, 12, 22), QTime(12, 0, 1, 300)});
        rig.timer->tmr_Timer();
        rig.timer->tmr_Timer();

        const QList<TextForm*> windows = ReminderWindows(editor);
        QCOMPARE(windows.size(), 2);
        QStringList texts;
        for (TextForm* w : windows) {
            texts << w->txt->toPlainText();
            QCOMPARE(w->Label1->text(), QStringLiteral("Today is: 12/22/2026, 12:00:01 PM"));
            QVERIFY(w->Label1->font().bold());
            QCOMPARE(w->Label1->palette().color(QPalette::WindowText), QColor(230, 0, 0));
            QCOMPARE(w->cmdOk->text(), QStringLiteral("Close"));
            QVERIFY(w->OkIsDefault() && w->OkIsCancel());
            QVERIFY(w->txt->isReadOnly());
            QVERIFY(rig.stacking.IsTopmost(w));
        }
        texts.sort();
        QCOMPARE(texts, (QStringList{QStringLiteral("note 1"), QStringLiteral("note 2")}));
        // The shared editor stays as it was, in its edit view.
        QCOMPARE(editor->cmdOk->text(), QStringLiteral("Save"));
        QVERIFY(editor->isVisible());

        Press(windows[0]->cmdOk);
        FlushDeletes();
        QCOMPARE(ReminderWindows(editor).size(), 1);
        QCOMPARE(rig.store().ReadValue(kNotes, NoteKey(1)), QStringLiteral("note 1"));
    }

    void aSavedReminderSwitchesTheTimerBackOn() {
        WiredRig rig(0);
        rig.timer->tmr_Timer();
        QVERIFY(!rig.bar().tmr.isActive());

        TextForm* form = rig.New();
        QTest::keyClicks(form->txt, QStringLiteral("Stand up"));
        quillet::test::Tick(form->chkTime);
        TypeInto(form->txtTime, QStringLiteral("12:00:05 PM"));
        Press(form->cmdOk);
        FlushDeletes();
        QVERIFY(rig.bar().tmr.isActive());

        rig.clock.Set({QDate(2026, 12, 22), QTime(12, 0, 4, 999)});
        rig.timer->tmr_Timer();
        QVERIFY(ReminderWindows().isEmpty());
        rig.clock.Set({QDate(2026, 12, 22), QTime(12, 0, 5)});
        rig.timer->tmr_Timer();
        const QList<TextForm*> windows = ReminderWindows();
        QCOMPARE(windows.size(), 1);
        QCOMPARE(windows[0]->txt->toPlainText(), QStringLiteral("Stand up"));
        QCOMPARE(rig.bar().Panel(1)->BackColor(), ColourFromNumber(kDefaultNoteBack));
        rig.timer->tmr_Timer();
        QVERIFY(!rig.bar().tmr.isActive());
    }
};

QTEST_MAIN(TestReminderWindows)
#include "tst_reminder_windows.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// Fired reminders in the real editor windows, and the timer coming back on with a saved reminder.
#include "editing/editorrig.h"
#include "reminders/remindertimer.h"
#include "store/notekeys.h"
#include "store/secrets.h"

#include <QApplication>

#include <cstdlib>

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

    // Reminders firing in the same second, with the editor open in the middle of the screen:
    // no window opens where another stands, so every one of them is seen, and all stay within
    // the work area even when there are more than fit in one step down and right.
    void windowsThatFireTogetherAreAllSeen_data() {
        QTest::addColumn<int>("reminders");
        QTest::addColumn<QRect>("area");
        QTest::newRow("two on 1024 x 768") << 2 << QRect(0, 0, 15360, 11520);
        QTest::newRow("six below a top panel") << 6 << QRect(0, 480, 15360, 11040);
        QTest::newRow("twelve on 800 x 600") << 12 << QRect(0, 0, 12000, 9000);
    }
    void windowsThatFireTogetherAreAllSeen() {
        QFETCH(int, reminders);
        QFETCH(QRect, area);
        WiredRig rig(reminders);
        rig.screen.SetArea(area);
        for (int n = 1; n <= reminders; ++n) {
            rig.store().WriteValue(kTimes, NoteKey(n),
                                   QStringLiteral("12/22/2026 12:00:00, %1").arg(NoteKey(n)));
        }
        TextForm* editor = rig.Edit(1);
        rig.clock.Set({QDate(2026, 12, 22), QTime(12, 0, 1, 300)});
        for (int tick = 0; tick < reminders; ++tick) {
            rig.timer->tmr_Timer();
        }
        QList<TextForm*> windows = ReminderWindows(editor);
        QCOMPARE(windows.size(), reminders);
        windows << editor;
        for (qsizetype i = 0; i < windows.size(); ++i) {
            const QRect a = windows[i]->GeometryTwips();
            QVERIFY2(area.contains(a),
                     qPrintable(QStringLiteral("window %1 leaves the area").arg(i)));
            for (qsizetype j = i + 1; j < windows.size(); ++j) {
                const QPoint d = a.topLeft() - windows[j]->GeometryTwips().topLeft();
                // A heading's height apart at least, across or down: each corner is seen.
                QVERIFY2(std::abs(d.x()) >= 360 || std::abs(d.y()) >= 360,
                         qPrintable(QStringLiteral("windows %1 and %2").arg(i).arg(j)));
            }
        }
    }

    // A store edited or synced into holding a reminder for a locked note: the window that pops
    // up by itself, with nobody there to give the password, shows that the note is locked and
    // nothing of its text, neither opened nor sealed; the note stays as it was.
    void aLockedNotesReminderShowsNoText_data() {
        QTest::addColumn<bool>("sealed");
        QTest::newRow("sealed text") << true;
        QTest::newRow("text put under a lock by hand") << false;
    }
    void aLockedNotesReminderShowsNoText() {
        QFETCH(bool, sealed);
        WiredRig rig(1);
        const QString stored = sealed ? *SealText(QStringLiteral("pw"),
                                                  QStringLiteral("Vault 8093"), KdfCost::Minimal())
                                      : QStringLiteral("Vault 8093");
        rig.store().WriteValue(kNotes, NoteKey(1), stored);
        rig.store().WriteValue(kOptions, NoteKey(1),
                               *MakeVerifier(QStringLiteral("pw"), KdfCost::Minimal()));
        rig.store().WriteValue(kTimes, NoteKey(1), QStringLiteral("12/22/2026 12:00:00, 001"));
        rig.clock.Set({QDate(2026, 12, 22), QTime(12, 0, 1)});
        rig.timer->tmr_Timer();

        const QList<TextForm*> windows = ReminderWindows();
        QCOMPARE(windows.size(), 1);
        QCOMPARE(windows[0]->txt->toPlainText(),
                 QStringLiteral("This note is locked. Read it from the bar with its password."));
        QCOMPARE(windows[0]->Label1->text(), QStringLiteral("Today is: 12/22/2026, 12:00:01 PM"));
        QCOMPARE(rig.store().ReadValue(kNotes, NoteKey(1)), stored);
        QCOMPARE(rig.bar().Panel(1)->toolTip(), QStringLiteral("Locked"));
        Press(windows[0]->cmdOk);
        FlushDeletes();
        QCOMPARE(rig.store().ReadValue(kNotes, NoteKey(1)), stored);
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

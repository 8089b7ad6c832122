// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader finds on the bar: every panel named after its note (a locked one says
// "locked" and nothing of its text), pressed to read it, with the note menu as its menu; the
// arrows named by what they do.
#include "shared/appstate.h"
#include "store/notekeys.h"
#include "support/barrig.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using namespace quillet;
using quillet::test::BarRig;

class TestAccessible final : public QObject {
    Q_OBJECT
private slots:
    void panelsAreNamedAfterTheirNotes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "Buy milk"
                               << "plain"
                               << "Note 1: Buy milk";
        QTest::newRow("reminder") << "Call the dentist"
                                  << "reminder"
                                  << "Note 1: Call the dentist, reminder";
        QTest::newRow("locked") << "The safe code is 4711"
                                << "locked"
                                << "Note 1: locked";
        QTest::newRow("lines on one line") << "Buy\r\nmilk"
                                           << "plain"
                                           << "Note 1: Buy milk";
        QTest::newRow("empty") << ""
                               << "plain"
                               << "Note 1: empty";
        QTest::newRow("long") << QString(300, u'x') << "plain"
                              << QStringLiteral("Note 1: ") + QString(100, u'x') + "...";
        // Long notes are made one line only as far as the name needs: wherever the runs of
        // blanks fall, the name is what the whole note made one line starts with.
        QTest::newRow("long, runs of blanks")
            << QStringLiteral("ab \r\n\t  ").repeated(500) << "plain"
            << QStringLiteral("Note 1: ") + QStringLiteral("ab ").repeated(33) + "a...";
        QTest::newRow("long, blanks first")
            << QString(799, u' ') + QString(3000, u'x') << "plain"
            << QStringLiteral("Note 1: ") + QString(100, u'x') + "...";
        QTest::newRow("a hundred between long blanks")
            << QString(5000, u' ') + QString(100, u'x') + QString(5000, u'\n') << "plain"
            << QStringLiteral("Note 1: ") + QString(100, u'x');
    }
    void panelsAreNamedAfterTheirNotes() {
        QFETCH(QString, text);
        QFETCH(QString, style);
        QFETCH(QString, name);
        BarRig rig;
        rig.store().WriteValue(kNotes, NoteKey(1), text);
        if (style == QLatin1String("reminder")) {
            rig.store().WriteValue(kTimes, NoteKey(1), QStringLiteral("12/24/2026 18:30:00, 001"));
        } else if (style == QLatin1String("locked")) {
            rig.store().WriteValue(kOptions, NoteKey(1), QStringLiteral("verifier"));
        }
        rig.Load();
        QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(rig.bar().Panel(1));
        QVERIFY(panel);
        QCOMPARE(panel->text(QAccessible::Name), name);
        QCOMPARE(panel->role(), QAccessible::Button);
        // The tool tip is its description: the caption for a plain note, "Locked" for a lock.
        QCOMPARE(panel->text(QAccessible::Description), rig.bar().Panel(1)->toolTip());
    }

    // A name follows the note when it is saved again or moved by a delete.
    void theNameFollowsARepaint() {
        BarRig rig;
        rig.store().WriteValue(kNotes, NoteKey(1), QStringLiteral("old"));
        rig.Load();
        rig.store().WriteValue(kNotes, NoteKey(1), QStringLiteral("new"));
        QVERIFY(rig.bar().RepaintPanel(1));
        QCOMPARE(QAccessible::queryAccessibleInterface(rig.bar().Panel(1))->text(QAccessible::Name),
                 QStringLiteral("Note 1: new"));
    }

    void panelsHavePressAndMenuActions() {
        BarRig rig;
        for (int n = 1; n <= 3; ++n) {
            rig.store().WriteValue(kNotes, NoteKey(n), QStringLiteral("note %1").arg(n));
        }
        rig.Load();
        Main& bar = rig.bar();
        bar.show();
        QList<qint16> read;
        connect(bar.mnuRead, &QAction::triggered, this, [&] { read << CurrentNote; });
        QAccessibleActionInterface* actions =
            QAccessible::queryAccessibleInterface(bar.Panel(2))->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(read, QList<qint16>{2});
        QAccessible::queryAccessibleInterface(bar.Panel(3))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::showMenuAction());
        QTRY_VERIFY(bar.mnuPopUp2->isVisible());
        QCOMPARE(CurrentNote, qint16(3));
        bar.mnuPopUp2->close();
    }

    void theArrowsAreNamedAndPressScrolls() {
        BarRig rig;
        for (int n = 1; n <= 40; ++n) {
            rig.store().WriteValue(kNotes, NoteKey(n), QStringLiteral("note %1").arg(n));
        }
        rig.Load();
        Main& bar = rig.bar();
        bar.SetStripTop(1);
        QAccessibleInterface* up = QAccessible::queryAccessibleInterface(bar.up);
        QAccessibleInterface* down = QAccessible::queryAccessibleInterface(bar.down);
        QCOMPARE(up->text(QAccessible::Name), QStringLiteral("Scroll up"));
        QCOMPARE(down->text(QAccessible::Name), QStringLiteral("Scroll down"));
        // Pressed without a mouse, an arrow scrolls one panel.
        down->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(bar.StripTop(), 1 - 305);
        up->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Back up with the steps of two of `up`: from an even top it ends at 2.
        QTRY_COMPARE(bar.StripTop(), 2);
    }
};

QTEST_MAIN(TestAccessible)
#include "tst_accessible.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/appstate.h"
#include "store/notekeys.h"
#include "support/barrig.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using namespace quillet;
using quillet::test::BarRig;

namespace {

// A bar of `notes` notes, placed inside the 800 x 600 offscreen screen so that its popups open
// where they are asked to.
void LoadOnSmallScreen(BarRig& rig, int notes) {
    rig.screen.Set({12000, 9000});
    for (int n = 1; n <= notes; ++n) {
        rig.store().WriteValue(kNotes, NoteKey(n), QStringLiteral("note %1").arg(n));
    }
    rig.Load();
    rig.bar().show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.bar()));
}

// "caption" for an item, "-" for a separator, "caption >" for a submenu; "*" marks a checked
// item, "!" a disabled one, "bold" the default.
QStringList Tree(const QMenu* menu) {
    QStringList out;
    for (const QAction* a : menu->actions()) {
        if (a->isSeparator()) {
            out << QStringLiteral("-");
            continue;
        }
        QString line = a->text();
        if (a->menu()) {
            line += QStringLiteral(" >");
        }
        if (a->isChecked()) {
            line += QStringLiteral(" *");
        }
        if (!a->isEnabled()) {
            line += QStringLiteral(" !");
        }
        if (menu->defaultAction() == a && a->font().bold()) {
            line += QStringLiteral(" bold");
        }
        out << line;
    }
    return out;
}

void ClosePopups() {
    while (QWidget* w = QApplication::activePopupWidget()) {
        w->close();
    }
}

} // namespace

class TestMouse final : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ClosePopups(); }

    void menusHoldEveryItemAsDesigned() {
        BarRig rig;
        Main& bar = rig.bar();
        QCOMPARE(Tree(bar.mnuPopUp), (QStringList{"New", "Delete All !", "-", "About >", "-",
                                                  "Exit bold", "Hide me", "-", "Options >"}));
        QCOMPARE(Tree(bar.mnuA), (QStringList{"About Me", "Usage Statistics"}));
        QCOMPARE(Tree(bar.mnuOptions),
                 (QStringList{"BackColor of Panels", "Wallpapers", "-", "Always On Top", "Autorun",
                              "3D Note's Border *", "Movable *", "-", "BackColor of Notes",
                              "TextColor of Notes", QStringLiteral("Sync Folder\u2026")}));
        QCOMPARE(Tree(bar.mnuPopUp2), (QStringList{"Read", "Edit", "-", "Delete bold"}));
        QCOMPARE(Tree(bar.mnuPopUp3), (QStringList{"Show me bold", "-", "Exit"}));
    }

    // A right-click on an empty part of the bar (mainpic, or the strip between panels) opens
    // the bar menu to the left of the pointer; other buttons open nothing.
    void rightClickOnTheBarOpensTheBarMenu_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("opens");
        QTest::newRow("mainpic, right") << "mainpic" << int(Qt::RightButton) << true;
        QTest::newRow("strip, right") << "pic_bg" << int(Qt::RightButton) << true;
        QTest::newRow("mainpic, left") << "mainpic" << int(Qt::LeftButton) << false;
        QTest::newRow("strip, middle") << "pic_bg" << int(Qt::MiddleButton) << false;
    }
    void rightClickOnTheBarOpensTheBarMenu() {
        QFETCH(QString, where);
        QFETCH(int, button);
        QFETCH(bool, opens);
        BarRig rig;
        LoadOnSmallScreen(rig, 2);
        Main& bar = rig.bar();
        PictureBox* target = where == QLatin1String("mainpic") ? bar.mainpic : bar.pic_bg;
        // Below the strip on mainpic; between the two panels on the strip.
        const QPoint at = target == bar.mainpic ? QPoint(20, 100) : QPoint(20, 39);
        QVERIFY(target->childAt(at) == nullptr);
        QTest::mouseClick(target, Qt::MouseButton(button), {}, at);
        QCOMPARE(bar.mnuPopUp->isVisible(), opens);
        QVERIFY(!bar.mnuPopUp2->isVisible());
        if (opens) {
            const QPoint pointer = target->mapToGlobal(at);
            QCOMPARE(bar.mnuPopUp->geometry().right() + 1, pointer.x());
            QCOMPARE(bar.mnuPopUp->geometry().top(), pointer.y());
        }
    }

    // Any press on a panel makes it the current note; only the right button opens the menu.
    void pressingAPanelMakesItCurrent() {
        BarRig rig;
        LoadOnSmallScreen(rig, 5);
        Main& bar = rig.bar();
        QSignalSpy reads(bar.mnuRead, &QAction::triggered);
        QTest::mousePress(bar.Panel(5), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(CurrentNote, qint16(5));
        QVERIFY(!bar.mnuPopUp2->isVisible());
        QCOMPARE(reads.count(), 0);
        QTest::mouseRelease(bar.Panel(5), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(reads.count(), 1);

        // Right-click on panel 3, then "Delete": it acts on note 3.
        qint16 deleted = 0;
        connect(bar.mnuDelete, &QAction::triggered, this, [&] { deleted = CurrentNote; });
        QTest::mouseClick(bar.Panel(3), Qt::RightButton, {}, QPoint(5, 5));
        QVERIFY(bar.mnuPopUp2->isVisible());
        const QPoint pointer = bar.Panel(3)->mapToGlobal(QPoint(5, 5));
        QCOMPARE(bar.mnuPopUp2->geometry().right() + 1, pointer.x());
        QVERIFY(!bar.mnuPopUp->isVisible());
        QCOMPARE(reads.count(), 1);
        bar.mnuDelete->trigger();
        QCOMPARE(deleted, qint16(3));
    }

    // Keys typed into the bar go to the panel with the focus, or to the bar itself.
    static void Type(Main& bar, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* to = bar.focusWidget() ? bar.focusWidget() : &bar;
        QTest::keyClick(to, key, modifiers);
    }
    static int Focused(const Main& bar) {
        const NotePanel* p = bar.FocusedPanel();
        return p ? p->Number() : 0;
    }

    // The arrow keys move a focus between the panels; Esc takes it off them.
    void arrowKeysMoveTheFocusBetweenPanels_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("focused");
        using K = QList<int>;
        QTest::newRow("down from the bar") << K{Qt::Key_Down} << 1;
        QTest::newRow("up from the bar") << K{Qt::Key_Up} << 1;
        QTest::newRow("down three times") << K{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down} << 3;
        QTest::newRow("and up again") << K{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up} << 1;
        QTest::newRow("stops at the first") << K{Qt::Key_Down, Qt::Key_Up, Qt::Key_Up} << 1;
        QTest::newRow("stops at the last") << K{Qt::Key_End, Qt::Key_Down} << 5;
        QTest::newRow("home") << K{Qt::Key_End, Qt::Key_Home} << 1;
        QTest::newRow("esc") << K{Qt::Key_Down, Qt::Key_Escape} << 0;
    }
    void arrowKeysMoveTheFocusBetweenPanels() {
        QFETCH(QList<int>, keys);
        QFETCH(int, focused);
        BarRig rig;
        LoadOnSmallScreen(rig, 5);
        Main& bar = rig.bar();
        QApplication::setActiveWindow(&bar);
        for (const int key : keys) {
            Type(bar, Qt::Key(key));
        }
        QCOMPARE(Focused(bar), focused);
        // The focus shows: a dotted frame drawn inside the panel's border.
        if (focused > 0) {
            NotePanel* p = bar.Panel(focused);
            const QImage shown = p->grab().toImage();
            const QRect in = p->InteriorPx();
            int white = 0;
            int black = 0;
            for (int x = in.left(); x <= in.right(); ++x) {
                const QColor c = shown.pixelColor(x, in.top());
                white += c == Qt::white;
                black += c == Qt::black;
            }
            QVERIFY2(white > 10 && black > 10,
                     qPrintable(QStringLiteral("%1 %2").arg(white).arg(black)));
        }
    }

    // Enter and Space read the focused note, as a click on its panel does.
    void enterReadsTheFocusedNote_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void enterReadsTheFocusedNote() {
        QFETCH(int, key);
        BarRig rig;
        LoadOnSmallScreen(rig, 5);
        Main& bar = rig.bar();
        QApplication::setActiveWindow(&bar);
        QList<qint16> read;
        connect(bar.mnuRead, &QAction::triggered, this, [&] { read << CurrentNote; });
        CurrentNote = 5;
        Type(bar, Qt::Key_Return); // no panel has the focus yet: nothing to read
        Type(bar, Qt::Key_Down);
        Type(bar, Qt::Key_Down);
        Type(bar, Qt::Key_Down);
        Type(bar, Qt::Key(key));
        QCOMPARE(read, QList<qint16>{3});
    }

    // The Menu key and Shift+F10 open the note menu of the focused panel, beside it, and the bar
    // menu at the bar when no panel has the focus.
    void menuKeysOpenTheMenus_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Menu") << int(Qt::Key_Menu) << int(Qt::NoModifier);
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    }
    void menuKeysOpenTheMenus() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        BarRig rig;
        LoadOnSmallScreen(rig, 5);
        Main& bar = rig.bar();
        QApplication::setActiveWindow(&bar);
        Type(bar, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(bar.mnuPopUp->isVisible());
        QVERIFY(!bar.mnuPopUp2->isVisible());
        const QPoint corner = bar.mainpic->mapToGlobal(QPoint(0, 0));
        QCOMPARE(bar.mnuPopUp->geometry().right() + 1, corner.x());
        QCOMPARE(bar.mnuPopUp->geometry().top(), corner.y());
        QCOMPARE(bar.mnuPopUp->activeAction(), bar.mnuNew);
        ClosePopups();

        CurrentNote = 1;
        Type(bar, Qt::Key_Down);
        Type(bar, Qt::Key_Down);
        Type(bar, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(bar.mnuPopUp2->isVisible());
        QCOMPARE(CurrentNote, qint16(2));
        const QPoint below = bar.Panel(2)->mapToGlobal(QPoint(0, bar.Panel(2)->height()));
        QCOMPARE(bar.mnuPopUp2->geometry().right() + 1, below.x());
        QCOMPARE(bar.mnuPopUp2->activeAction(), bar.mnuRead);
    }

    // A panel the focus moves to is scrolled into sight between the arrows, within the arrows'
    // limits.
    void theFocusedPanelIsScrolledIntoSight() {
        BarRig rig;
        LoadOnSmallScreen(rig, 40);
        Main& bar = rig.bar();
        QApplication::setActiveWindow(&bar);
        QVERIFY(bar.up->isVisibleTo(&bar));
        Type(bar, Qt::Key_End);
        QCOMPARE(Focused(bar), 40);
        const int downTop = bar.down->property("topTwips").toInt();
        const QRect last = bar.Panel(40)->GeometryTwips();
        QCOMPARE(bar.StripTop() + last.y() + last.height(), downTop);
        Type(bar, Qt::Key_Home);
        QCOMPARE(Focused(bar), 1);
        QVERIFY(bar.StripTop() + bar.Panel(1)->GeometryTwips().y() >= 255);
        QVERIFY(bar.StripTop() <= 2);
    }

    // The mouse is as it was: a click reads the panel and moves no focus.
    void aClickMovesNoFocus() {
        BarRig rig;
        LoadOnSmallScreen(rig, 3);
        Main& bar = rig.bar();
        QApplication::setActiveWindow(&bar);
        QTest::mouseClick(bar.Panel(2), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(Focused(bar), 0);
    }

    // A double click is a click, which reads, and then the double click, which reads again.
    void doubleClickReadsTwice() {
        BarRig rig;
        LoadOnSmallScreen(rig, 4);
        Main& bar = rig.bar();
        QList<qint16> readNotes;
        connect(bar.mnuRead, &QAction::triggered, this, [&] { readNotes << CurrentNote; });
        CurrentNote = 1;
        // What the window system delivers: press, release, double click, release.
        QTest::mouseClick(bar.Panel(4), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseDClick(bar.Panel(4), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(bar.Panel(4), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(readNotes, (QList<qint16>{4, 4}));
    }

    // The window system reports a press soon after another at the same place as a double click;
    // a user who closed a menu and right-clicks again at once must get the menu again.
    void aQuickSecondRightClickOpensTheMenuAgain_data() {
        QTest::addColumn<QString>("where");
        QTest::newRow("panel") << "panel";
        QTest::newRow("strip") << "pic_bg";
        QTest::newRow("mainpic") << "mainpic";
    }
    void aQuickSecondRightClickOpensTheMenuAgain() {
        QFETCH(QString, where);
        BarRig rig;
        LoadOnSmallScreen(rig, 2);
        Main& bar = rig.bar();
        PictureBox* target = where == QLatin1String("panel")    ? bar.Panel(2)
                             : where == QLatin1String("pic_bg") ? bar.pic_bg
                                                                : bar.mainpic;
        const QPoint at = where == QLatin1String("panel")    ? QPoint(5, 5)
                          : where == QLatin1String("pic_bg") ? QPoint(20, 39)
                                                             : QPoint(20, 100);
        QMenu* menu = where == QLatin1String("panel") ? bar.mnuPopUp2 : bar.mnuPopUp;
        QSignalSpy reads(bar.mnuRead, &QAction::triggered);
        QTest::mouseClick(target, Qt::RightButton, {}, at);
        QVERIFY(menu->isVisible());
        menu->hide();
        QTest::mouseDClick(target, Qt::RightButton, {}, at);
        QVERIFY(menu->isVisible());
        QTest::mouseRelease(target, Qt::RightButton, {}, at);
        QCOMPARE(reads.count(), 0);
    }

    void aDisabledDeleteAllWhileThereIsNoNote() {
        BarRig rig;
        LoadOnSmallScreen(rig, 0);
        QTest::mouseClick(rig.bar().mainpic, Qt::RightButton, {}, QPoint(20, 100));
        QVERIFY(rig.bar().mnuPopUp->isVisible());
        QVERIFY(!rig.bar().mnuDelAll->isEnabled());
    }
};

QTEST_MAIN(TestMouse)
#include "tst_mouse.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktoprig.h"

#include <QAction>
#include <QMenu>
#include <QtTest>

using namespace quillet;
using quillet::test::DesktopRig;

namespace {
// Runs before Load in each test here, so the bar starts on a store that already holds note "001"
// and the Visible option. The option is passed as text, which lets a test choose its spelling as
// well as its value.
void StoreOneNote(DesktopRig& r, const QString& visible) {
    r.store().WriteValue(QStringLiteral("Notes"), QStringLiteral("001"), QStringLiteral("Milk"));
    r.SetOption("Visible", visible);
}
} // namespace

// Each test builds its own DesktopRig, seeds the store, calls Load and then acts through menu
// actions or through r.tray, which reports and changes the notification area's state. Results are
// checked on three sides: the bar's visibility, the stored Visible option and the tray icon or its
// wait timer.
class TestTray final : public QObject {
    Q_OBJECT
private slots:
    void hideMeHidesIntoOneIconAndShowMeBringsTheBarBack() {
        DesktopRig r;
        StoreOneNote(r, QStringLiteral("True"));
        QCOMPARE(r.Load(), Main::StartEnd::SlidIn);
        QVERIFY(r.bar().isVisible());
        QVERIFY(r.bar().mnuHide->isEnabled());

        r.bar().mnuHide->trigger();
        QVERIFY(!r.bar().isVisible());
        QCOMPARE(r.Option("Visible"), QStringLiteral("False"));
        QVERIFY(r.tray.IsAdded());
        QCOMPARE(r.tray.tip, QString());
        // The bar's picture, at every size a notification area may ask for; the window
        // carries the sizes a window shows.
        QCOMPARE(r.tray.icon.availableSizes(),
                 (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
        QCOMPARE(r.bar().windowIcon().availableSizes(),
                 (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}}));
        // The size lists above would also match for two different pictures, so the images
        // themselves are compared at one size.
        QCOMPARE(r.tray.icon.pixmap(32).toImage(), r.bar().windowIcon().pixmap(32).toImage());

        r.bar().mnuShow->trigger();
        QVERIFY(r.bar().isVisible());
        QCOMPARE(r.Option("Visible"), QStringLiteral("True"));
        // Showing the bar does not take the icon away; it stays in the tray from the first hide
        // on.
        QVERIFY(r.tray.IsAdded());

        // "Show me" on a bar already on screen shows it again; a second hide asks for the icon
        // again, and the tray keeps the one it has.
        r.bar().mnuShow->trigger();
        QVERIFY(r.bar().isVisible());
        r.bar().mnuHide->trigger();
        QVERIFY(!r.bar().isVisible());
        QCOMPARE(r.Option("Visible"), QStringLiteral("False"));
    }

    void aStoredHiddenBarStartsAsItsIconOnly() {
        DesktopRig r;
        StoreOneNote(r, QStringLiteral("false"));
        QCOMPARE(r.Load(), Main::StartEnd::Hidden);
        QVERIFY(!r.bar().isVisible());
        QVERIFY(r.tray.IsAdded());
        // Seeded as "false" and read back as "False": the capitalised spelling is what holds after
        // a start, whichever one was stored.
        QCOMPARE(r.Option("Visible"), QStringLiteral("False"));
        // The wait is for a missing notification area only. Here the area exists, so the hidden
        // bar is reachable at once and no timer runs.
        QVERIFY(!r.desktop->tray().trayWait.isActive());
    }

    void onlyTheRightButtonOpensTheTrayMenu_data() {
        QTest::addColumn<TrayIcon::Button>("button");
        QTest::addColumn<bool>("opens");
        QTest::newRow("right") << TrayIcon::Button::Right << true;
        QTest::newRow("left") << TrayIcon::Button::Left << false;
        QTest::newRow("middle") << TrayIcon::Button::Middle << false;
        QTest::newRow("double") << TrayIcon::Button::Double << false;
    }
    void onlyTheRightButtonOpensTheTrayMenu() {
        QFETCH(TrayIcon::Button, button);
        QFETCH(bool, opens);
        DesktopRig r;
        StoreOneNote(r, QStringLiteral("False"));
        r.Load();
        const QPoint at(500, 300);
        r.tray.Press(button, at);
        QMenu* menu = r.bar().mnuPopUp3;
        QCOMPARE(menu->isVisible(), opens);
        if (opens) {
            // QRect::right() is left + width - 1, so the 1 is added back to get the true edge.
            // With the press at (500, 300) the menu's last pixel column is 499 and its top row
            // 300: it opens to the left of and below the pointer.
            QCOMPARE(menu->geometry().right() + 1, at.x());
            QCOMPARE(menu->geometry().top(), at.y());
            QCOMPARE(menu->defaultAction(), r.bar().mnuShow);
            // The default action is drawn bold; checking that Exit is not bold shows that the
            // weight belongs to one item and not to the whole menu.
            QVERIFY(r.bar().mnuShow->font().bold());
            QVERIFY(!r.bar().mnuSExit->font().bold());
            // Closed by hand so that no popup is still open when the rig is destroyed.
            menu->close();
        }
        // Holds for all four rows: even a left or double press leaves the bar hidden.
        QVERIFY(!r.bar().isVisible());
    }

    void exitInTheTrayMenuIsTheBarsExit() {
        DesktopRig r;
        StoreOneNote(r, QStringLiteral("False"));
        r.Load();
        r.bar().mnuSExit->trigger();
        QCOMPARE(r.rig.exits, 1);
    }

    void withoutANotificationAreaHideMeIsDisabled() {
        DesktopRig r(false);
        StoreOneNote(r, QStringLiteral("True"));
        r.Load();
        QVERIFY(!r.bar().mnuHide->isEnabled());
        // Triggering the disabled item from code must change neither the bar nor the stored
        // option.
        r.bar().mnuHide->trigger();
        QVERIFY(r.bar().isVisible());
        QCOMPARE(r.Option("Visible"), QStringLiteral("True"));

        // Learnt when the desktop reports it; nothing looks in the meantime.
        QVERIFY(!r.desktop->tray().trayWait.isActive());
        r.tray.SetAvailable(true);
        QVERIFY(r.bar().mnuHide->isEnabled());
        r.tray.SetAvailable(false);
        QVERIFY(!r.bar().mnuHide->isEnabled());
        // Losing the area while the bar is on screen starts no wait, because there is no hidden
        // bar to bring back. The same loss under a hidden bar does start it.
        QVERIFY(!r.desktop->tray().trayWait.isActive());
    }

    void aHiddenStartWithoutANotificationAreaComesBackOnScreen() {
        DesktopRig r(false);
        StoreOneNote(r, QStringLiteral("False"));
        // The start still reports Hidden; the missing area is dealt with afterwards by the wait,
        // not by overriding the stored option during Load.
        QCOMPARE(r.Load(), Main::StartEnd::Hidden);
        QVERIFY(!r.bar().isVisible());
        QVERIFY(r.desktop->tray().trayWait.isActive());
        QVERIFY(r.desktop->tray().trayWait.interval() >= 2000);
        // Called directly in place of the timer running out, so the test checks the interval of at
        // least 2000 ms without sitting through it.
        r.desktop->tray().TrayWaitOver();
        QVERIFY(r.bar().isVisible());
        // Shown for this run only: a start with a notification area hides the bar again.
        QCOMPARE(r.Option("Visible"), QStringLiteral("False"));
    }

    void aNotificationAreaAppearingInTimeKeepsTheBarHidden() {
        DesktopRig r(false);
        StoreOneNote(r, QStringLiteral("False"));
        r.Load();
        r.tray.SetAvailable(true);
        QVERIFY(!r.desktop->tray().trayWait.isActive());
        QVERIFY(r.bar().mnuHide->isEnabled());
        // The wait was already stopped when the area appeared. Ending it anyway must not show the
        // bar, so the handler cannot rely on having been called in time.
        r.desktop->tray().TrayWaitOver();
        QVERIFY(!r.bar().isVisible());
    }

    void aNotificationAreaVanishingUnderAHiddenBarBringsItBack() {
        DesktopRig r;
        StoreOneNote(r, QStringLiteral("False"));
        r.Load();
        r.tray.SetAvailable(false);
        // The bar is not shown at the moment of the loss; the wait starts first, which gives the
        // area a chance to return.
        QVERIFY(r.desktop->tray().trayWait.isActive());
        r.desktop->tray().TrayWaitOver();
        QVERIFY(r.bar().isVisible());
    }
};

QTEST_MAIN(TestTray)
#include "tst_tray.moc"

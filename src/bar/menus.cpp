// SPDX-License-Identifier: GPL-3.0-or-later
#include "bar/main.h"

#include <QAction>
#include <QMenu>

namespace quillet {

namespace {

// Builds the bar's three context menus and wires their commands to the bar. Small helpers create
// each entry and give it an object name that, unlike the translated caption, stays the same in
// each language. setupMenus calls them in display order, keeps the entries in the bar's fields,
// and connects signals last, when the actions exist. Entries belong to their menu and the menus to
// the bar, so nothing here is deleted by hand.
QAction* Item(QMenu* menu, const char* name, const QString& caption) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

QAction* Checkable(QMenu* menu, const char* name, const QString& caption, bool checked) {
    QAction* a = Item(menu, name, caption);
    a->setCheckable(true);
    a->setChecked(checked);
    return a;
}

void Separator(QMenu* menu, const char* name) {
    // Qt makes a separator an action too, so it can carry a name like the other entries.
    menu->addSeparator()->setObjectName(QString::fromLatin1(name));
}

// The default item is drawn bold, whatever the style does with a default action.
void MakeDefault(QMenu* menu, QAction* item) {
    // Meant for one call per menu: a second call would move the default but leave the earlier
    // item's bold font in place.
    menu->setDefaultAction(item);
    // Starting from the menu's own font keeps family and size, so only the weight differs.
    QFont f = menu->font();
    f.setBold(true);
    item->setFont(f);
}

QMenu* Submenu(QMenu* parent, const char* name, const QString& caption) {
    QMenu* m = parent->addMenu(caption);
    m->setObjectName(QString::fromLatin1(name));
    // A submenu is two objects, the popup and the entry that opens it; both get the name, so a
    // search for either type finds it.
    m->menuAction()->setObjectName(QString::fromLatin1(name));
    return m;
}

// The action toggles its own mark before telling; the command decides from the old state and
// sets the mark itself.
void ConnectCheckCommand(Main* bar, QAction* item, void (Main::*command)()) {
    QObject::connect(item, &QAction::triggered, bar, [bar, item, command] {
        // With the mark on, a click turns it off, this line turns it on again, and the command
        // then sees the old state, on. setChecked does not emit triggered, so the handler is not
        // entered twice.
        item->setChecked(!item->isChecked());
        (bar->*command)();
    });
}

} // namespace

void Main::setupMenus() {
    mnuPopUp = new QMenu(this);
    mnuPopUp->setObjectName(QStringLiteral("mnuPopUp"));
    mnuNew = Item(mnuPopUp, "mnuNew", tr("New"));
    mnuDelAll = Item(mnuPopUp, "mnuDelAll", tr("Delete All"));
    // A disabled action ignores clicks, so the command cannot run until the entry is enabled.
    mnuDelAll->setEnabled(false);
    Separator(mnuPopUp, "sep2");
    mnuA = Submenu(mnuPopUp, "mnuA", tr("About"));
    mnuAbout = Item(mnuA, "mnuAbout", tr("About Me"));
    mnuUS = Item(mnuA, "mnuUS", tr("Usage Statistics"));
    Separator(mnuPopUp, "sep3");
    mnuExit = Item(mnuPopUp, "mnuExit", tr("Exit"));
    MakeDefault(mnuPopUp, mnuExit);
    mnuHide = Item(mnuPopUp, "mnuHide", tr("Hide me"));
    Separator(mnuPopUp, "sep4");
    mnuOptions = Submenu(mnuPopUp, "mnuOptions", tr("Options"));
    mnuCBC = Item(mnuOptions, "mnuCBC", tr("BackColor of Panels"));
    mnuWP = Item(mnuOptions, "mnuWP", tr("Wallpapers"));
    Separator(mnuOptions, "sep5");
    mnuAOT = Checkable(mnuOptions, "mnuAOT", tr("Always On Top"), false);
    mnuAutorun = Checkable(mnuOptions, "mnuAutorun", tr("Autorun"), false);
    mnu3D = Checkable(mnuOptions, "mnu3D", tr("3D Note's Border"), true);
    mnuDes = Checkable(mnuOptions, "mnuDes", tr("Movable"), true);
    Separator(mnuOptions, "sepp");
    mnuNBC = Item(mnuOptions, "mnuNBC", tr("BackColor of Notes"));
    mnuNTC = Item(mnuOptions, "mnuNTC", tr("TextColor of Notes"));
    // Checked while the notes are synced; the sync commands handle it.
    mnuSync = mnuOptions->addAction(tr("Sync Folder\u2026"));
    mnuSync->setObjectName(QStringLiteral("mnuSync"));
    mnuSync->setCheckable(true);

    mnuPopUp2 = new QMenu(this);
    mnuPopUp2->setObjectName(QStringLiteral("mnuPopUp2"));
    mnuRead = Item(mnuPopUp2, "mnuRead", tr("Read"));
    mnuEdit = Item(mnuPopUp2, "mnuEdit", tr("Edit"));
    Separator(mnuPopUp2, "sep");
    mnuDelete = Item(mnuPopUp2, "mnuDelete", tr("Delete"));
    MakeDefault(mnuPopUp2, mnuDelete);

    mnuPopUp3 = new QMenu(this);
    mnuPopUp3->setObjectName(QStringLiteral("mnuPopUp3"));
    mnuShow = Item(mnuPopUp3, "mnuShow", tr("Show me"));
    MakeDefault(mnuPopUp3, mnuShow);
    Separator(mnuPopUp3, "sep6");
    mnuSExit = Item(mnuPopUp3, "mnuSExit", tr("Exit"));

    connect(mnuExit, &QAction::triggered, this, &Main::mnuExit_Click);
    // Both Exit entries share one handler, so leaving from either menu takes the same path.
    connect(mnuSExit, &QAction::triggered, this, &Main::mnuExit_Click);
    connect(mnuHide, &QAction::triggered, this, &Main::mnuHide_Click);
    // Connected directly, these three commands would find the mark already toggled.
    ConnectCheckCommand(this, mnuAOT, &Main::mnuAOT_Click);
    ConnectCheckCommand(this, mnu3D, &Main::mnu3D_Click);
    ConnectCheckCommand(this, mnuDes, &Main::mnuDes_Click);
    connect(mnuCBC, &QAction::triggered, this, &Main::mnuCBC_Click);
    connect(mnuWP, &QAction::triggered, this, &Main::mnuWP_Click);
    connect(mnuNBC, &QAction::triggered, this, &Main::mnuNBC_Click);
    connect(mnuNTC, &QAction::triggered, this, &Main::mnuNTC_Click);
}

} // namespace quillet

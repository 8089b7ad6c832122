// SPDX-License-Identifier: GPL-3.0-or-later
// The bar built again from the store after content from outside was merged into it.
#include "bar/main.h"

#include "platform/stacking.h"
#include "shared/appstate.h"
#include "store/notekeys.h"
#include "store/options.h"
#include "store/settingsstore.h"

#include <QAction>

namespace quillet {

namespace {

constexpr int kStripBase = 300; // strip height with no panel

} // namespace

void Main::RebuildFromStore(const NoteRenumbering& map) {
    const SettingsStore& store = *services_.store;
    // Panels past the stored notes belong to notes still being written; they stay the last.
    const int storedBefore = qMin(map.oldCount, kMaxNotes);
    const int unsaved = qMax(0, PanelCount() - 1 - storedBefore);
    const int stored = qMin(store.CountKeys(kNotes).value_or(0), kMaxNotes);
    while (PanelCount() - 1 > stored) {
        DropLastPanel();
    }
    // As start-up builds them: a value that cannot be read stands for its default.
    const QColor back = NoteColour(store, Option::NoteBack);
    const QColor text = NoteColour(store, Option::NoteText);
    const bool border = ReadOptionSwitch(store, Option::Border3D);
    const RemindedNotes reminded = RemindedNotes::Scan(store);
    for (int n = 1; n <= stored; ++n) {
        NotePanel* p = n < PanelCount() ? Panel(n) : AddPanel();
        p->SetBorder(border);
        painter_.Paint(*p, StyleFromStore(store, n, &reminded), back, text,
                       store.ReadValue(kNotes, NoteKey(n)));
        p->show();
    }
    for (int i = 0; i < unsaved && PanelCount() - 1 < kMaxNotes; ++i) {
        NotePanel* p = AddPanel();
        p->SetBorder(border);
        p->SetForeColor(text);
        p->SetBackColor(back);
        p->show();
    }
    SetStripHeight(kStripBase + (PanelCount() - 1) * PanelStep());
    mnuDelAll->setEnabled(PanelCount() > 1);
    if (stored > 0) {
        mnu3D->setChecked(border);
    }
    ApplyStoredLook();
    // Records may have come with the notes: the reminder timer looks, as at start-up, and
    // switches itself off again when there are none.
    if (!tmr.isActive()) {
        tmr.start();
    }
    CurrentNote = qint16(map.Follow(CurrentNote));
    emit notesRenumbered(map);
}

void Main::ApplyStoredLook() {
    const SettingsStore& store = *services_.store;
    const bool onTop = ReadOptionSwitch(store, Option::AlwaysOnTop);
    if (onTop != mnuAOT->isChecked()) {
        mnuAOT->setChecked(onTop);
        services_.stacking->SetTopmost(this, onTop);
    }
    mnuAutorun->setChecked(ReadOptionNumber(store, Option::Autorun) == 1);
    mnuDes->setChecked(ReadOptionSwitch(store, Option::Descend));
    if (const auto bc = ReadOptionColour(store, Option::BarColour)) {
        pic_bg->SetBackColor(ColourFromNumber(*bc));
        mainpic->SetBackColor(ColourFromNumber(*bc));
    }
    Form_Paint();
}

void Main::DropLastPanel() {
    if (PanelCount() <= 1) {
        return;
    }
    // A handler of the panel may be running further up the stack (a click waiting for a
    // password): it goes once control is back in the event loop.
    NotePanel* last = pic.back();
    pic.pop_back();
    last->hide();
    last->deleteLater();
}

} // namespace quillet

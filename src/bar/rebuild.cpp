// The bar built again from the store after content from outside was merged into it.
#include "bar/main.h"

#include "platform/stacking.h"
#include "shared/appstate.h"
#include "store/notekeys.h"
#include "store/settingsstore.h"

#include <QAction>

namespace quillet {

namespace {

constexpr int kStripBase = 300; // strip height with no panel

QString Opt(const char* key) {
    return QString::fromLatin1(key);
}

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
    // As start-up builds them, except that an option it cannot read leaves the design's look
    // instead of the notes unshown: these notes are on the bar already.
    const QColor back = ReadColour(store, Opt("NBC"), kDefaultNoteBack)
                            .value_or(ColourFromNumber(kDefaultNoteBack));
    const QColor text = ReadColour(store, Opt("NTC"), kDefaultNoteText)
                            .value_or(ColourFromNumber(kDefaultNoteText));
    const QString border3d = store.ReadValue(kOptions, Opt("3DBorder"), 1).trimmed();
    const bool border = border3d != QLatin1String("0");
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
    const bool onTop = store.ReadValue(kOptions, Opt("AOT")) == QLatin1String("True");
    if (onTop != mnuAOT->isChecked()) {
        mnuAOT->setChecked(onTop);
        services_.stacking->SetTopmost(this, onTop);
    }
    mnuAutorun->setChecked(ReadNumber(store, kOptions, Opt("Run")) == 1);
    mnuDes->setChecked(store.ReadValue(kOptions, Opt("Descend")) != QLatin1String("False"));
    if (const auto bc = ReadNumber(store, kOptions, Opt("BC")); bc && *bc >= 0 && *bc <= 0xffffff) {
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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/notecommands.h"

#include "bar/main.h"
#include "editing/notesave.h"
#include "editing/textform.h"
#include "platform/dialogs.h"
#include "store/notekeys.h"

#include <QAction>
#include <QPushButton>

namespace quillet {

NoteCommands::NoteCommands(Main& bar, QObject* parent) : QObject(parent), bar_(bar) {}

NoteCommands::~NoteCommands() {
    delete shared_.data();
}

TextForm* NoteCommands::OpenEditor() const {
    return shared_ && !shared_->IsClosing() ? shared_.data() : nullptr;
}

TextForm& NoteCommands::SharedEditor() {
    if (TextForm* open = OpenEditor()) {
        open->cmdCan_Click();
    }
    shared_ = new TextForm(bar_);
    return *shared_;
}

bool NoteCommands::RaiseWritingEditor() const {
    TextForm* open = OpenEditor();
    if (!open || open->cmdOk->text() == TextForm::CloseCaption()) {
        return false;
    }
    open->raise();
    open->activateWindow();
    return true;
}

void NoteCommands::mnuNew_Click() {
    // One note written at a time: "New" is off while a new one is written, and an edit in
    // progress is not thrown away for it either.
    if (RaiseWritingEditor()) {
        return;
    }
    ShowStoredNotesBeyondPanels(bar_);
    if (!HasRoomForNote(bar_, &bar_)) {
        return;
    }
    TextForm& editor = SharedEditor();
    const int n = AddNotePanel(bar_);
    bar_.mnuDelAll->setEnabled(true);
    bar_.mnuNew->setEnabled(false);
    editor.SetUpNewNoteView(n);
    bar_.PaintBarBackground({bar_.pic_bg});
}

void NoteCommands::cmdOk_Click(TextForm& form) {
    if (form.IsClosing()) {
        return;
    }
    // A view that only shows a note has nothing to check or store: "Close" always closes, even
    // when a box ticked by an earlier view lies hidden under it.
    if (form.cmdOk->text() == TextForm::CloseCaption()) {
        form.CloseWindow();
        return;
    }
    if (!PassesChecks(form) || !MayReplaceUnopenedText(form)) {
        return;
    }
    // The seal is made before anything is written: a save that cannot lock writes nothing.
    std::optional<SealedNote> sealed;
    if (LocksNote(form)) {
        sealed = SealNote(form);
        if (!sealed || form.IsClosing()) {
            return;
        }
    }
    const int k = SaveTarget(form);
    if (k <= 0) {
        return;
    }
    StoreNote(form, k, sealed ? &*sealed : nullptr);
    form.NoteSaved(k);
    form.CloseWindow();
    form.bar().mnuNew->setEnabled(true);
}

} // namespace quillet

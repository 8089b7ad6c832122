// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/deletecommands.h"

#include "bar/main.h"
#include "editing/passwordgate.h"
#include "platform/dialogs.h"
#include "store/notekeys.h"
#include "store/settingsstore.h"

#include <QAction>
#include <QToolButton>

namespace quillet {

namespace {

constexpr int kEmptyStripHeight = 300;

} // namespace

DeleteCommands::DeleteCommands(Main& bar, PasswordGate& gate, QObject* parent)
    : QObject(parent), bar_(bar), gate_(gate) {
    connect(&bar_, &Main::newNoteWithdrawn, this, [this](int n) {
        DeleteNote(n);
        bar_.services().store->Commit();
    });
}

void DeleteCommands::mnuDelete_Click() {
    const NoteGrant grant = gate_.AskNotePassword();
    if (!grant) {
        return;
    }
    // Nothing below delivers events, so the whole change goes to disk in this one commit.
    DeleteNote(grant.Note());
    bar_.services().store->Commit();
}

void DeleteCommands::DeleteNote(int c) {
    if (c < 1 || c >= bar_.PanelCount()) {
        return;
    }
    // The panel of a note still being written counts as the last note: the editor follows it
    // into the freed number (noteMoved) and saves it there.
    const int last = bar_.PanelCount() - 1;
    SettingsStore& s = *bar_.services().store;
    const QString cKey = NoteKey(c);
    const QString lastKey = NoteKey(last);
    s.WriteValue(kNotes, cKey, s.ReadValue(kNotes, lastKey));
    MoveRecords(c, last);
    s.DeleteKey(kNotes, lastKey);
    s.DeleteKey(kOptions, cKey);
    const QString lock = s.ReadValue(kOptions, lastKey);
    if (!lock.isEmpty()) {
        s.WriteValue(kOptions, cKey, lock);
        s.DeleteKey(kOptions, lastKey);
    }
    MoveId(c, last);
    FinishPanel(c, last);
    emit bar_.noteDeleted(c);
    if (last != c) {
        emit bar_.noteMoved(last, c);
    }
}

void DeleteCommands::MoveRecords(int c, int last) {
    SettingsStore& s = *bar_.services().store;
    // A removal moves the last record into the freed key, so that key is looked at again: a
    // second record of the deleted note must not stay behind to fire for the note moved in.
    for (int k = 1; k < s.CountKeys(kTimes).value_or(0);) {
        if (ReminderRecord::Names(s.ReadValue(kTimes, NoteKey(k)), c)) {
            RemoveReminderRecord(s, k);
        } else {
            ++k;
        }
    }
    if (last == c) {
        return;
    }
    const int count = s.CountKeys(kTimes).value_or(0);
    for (int k = 1; k < count; ++k) {
        const QString record = s.ReadValue(kTimes, NoteKey(k));
        if (ReminderRecord::Names(record, last)) {
            s.WriteValue(kTimes, NoteKey(k),
                         ReminderRecord::DateTimePartOf(record) + QLatin1String(", ") + NoteKey(c));
        }
    }
}

void DeleteCommands::MoveId(int c, int last) {
    // A synced note's id goes with its note: the moved note stays the same note on every
    // machine, and the deleted one's id is free to leave its tombstone.
    SettingsStore& s = *bar_.services().store;
    const QString lastKey = NoteKey(last);
    const QString id = s.ReadValue(kIds, lastKey);
    s.DeleteKey(kIds, lastKey);
    if (last == c) {
        return;
    }
    s.DeleteKey(kIds, NoteKey(c));
    if (!id.isEmpty()) {
        s.WriteValue(kIds, NoteKey(c), id);
    }
}

void DeleteCommands::FinishPanel(int c, int last) {
    if (c != last) {
        bar_.RepaintPanel(c);
    }
    bar_.RemoveLastPanel();
}

void DeleteCommands::mnuDelAll_Click() {
    const Services& sv = bar_.services();
    const auto answer =
        sv.dialogs->MessageBox(&bar_, tr("Are you sure you want to delete all notes?"),
                               Dialogs::Icon::Question, Dialogs::Buttons::YesNo);
    if (answer != Dialogs::Answer::Yes) {
        return;
    }
    SettingsStore& s = *sv.store;
    const int n = bar_.PanelCount() - 1;
    for (int i = 1; i <= n; ++i) {
        s.DeleteKey(kOptions, NoteKey(i));
    }
    s.DeleteSection(kNotes);
    s.DeleteSection(kIds);
    s.DeleteSection(kTimes);
    s.WriteValue(kTimes, NoteKey(0), QString());
    bar_.up->hide();
    bar_.down->hide();
    for (int i = 1; i <= n; ++i) {
        bar_.RemoveLastPanel();
    }
    bar_.mnuDelAll->setEnabled(false);
    bar_.SetStripHeight(kEmptyStripHeight);
    emit bar_.allNotesDeleted();
    s.Commit();
}

} // namespace quillet

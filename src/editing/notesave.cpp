// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/notesave.h"

#include "bar/main.h"
#include "editing/notetextbox.h"
#include "editing/textform.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "store/notekeys.h"
#include "store/secrets.h"
#include "store/settingsstore.h"

#include <QCheckBox>
#include <QLineEdit>

namespace quillet {

namespace {

bool ReminderPasses(TextForm& form) {
    const DateTimeTexts& dates = *form.services().dates;
    const QString date = form.txtDate->text();
    const QString time = form.txtTime->text();
    if (date == DatePlaceholder() && time == TimePlaceholder()) {
        form.StopMessage(TextForm::tr("The entered time or date aren't valid!"), false);
        return false;
    }
    // Each field must hold what its name says: a date in the date field and a time in the time
    // field. A record built from anything else would never fire.
    const auto day = dates.ParseDate(date);
    if (!day) {
        form.CheckDate();
        return false;
    }
    const auto moment = dates.ParseTime(time);
    if (!moment) {
        form.CheckTime();
        return false;
    }
    const QDateTime now = form.services().clock->Now();
    const qint64 days = DateTimeTexts::DaysBetween(now.date(), *day);
    if (days < 0) {
        form.CheckDate();
        return false;
    }
    if (DateTimeTexts::SecondsBetween(now.time(), *moment) < 0 && days == 0) {
        form.CheckTime();
        return false;
    }
    return true;
}

// An edited note keeps one reminder at most: its older records are emptied, and the reminder
// timer removes empty records.
void EmptyRemindersOf(SettingsStore& store, int k) {
    const int count = store.CountKeys(kTimes).value_or(0);
    for (int j = 0; j <= count; ++j) {
        if (ReminderRecord::Names(store.ReadValue(kTimes, NoteKey(j)), k)) {
            store.WriteValue(kTimes, NoteKey(j), QString());
        }
    }
}

void AppendReminder(SettingsStore& store, const QString& record) {
    auto count = store.CountKeys(kTimes);
    if (!count) {
        // The next free key is the count of records, placeholder included.
        store.WriteValue(kTimes, NoteKey(0), QString());
        count = 1;
    }
    store.WriteValue(kTimes, NoteKey(*count), record);
}

void StoreReminder(TextForm& form, int k) {
    const DateTimeTexts& dates = *form.services().dates;
    SettingsStore& store = *form.services().store;
    form.txtTime->setText(DateTimeTexts::Hhmmss(*dates.ParseTime(form.txtTime->text())));
    // The date stays as the user typed it: the reminder timer reads it back with the same rules
    // that accepted it here, whatever the spelling.
    AppendReminder(store,
                   ReminderRecord::Make(form.txtDate->text(), form.txtTime->text(), NoteKey(k)));
    store.DeleteKey(kOptions, NoteKey(k));
    if (!form.bar().tmr.isActive()) {
        form.bar().tmr.start();
    }
    store.WriteValue(kNotes, NoteKey(k), form.txt->Text());
}

void StoreLocked(TextForm& form, int k, const SealedNote& sealed) {
    SettingsStore& store = *form.services().store;
    store.WriteValue(kOptions, NoteKey(k), sealed.verifier);
    store.WriteValue(kNotes, NoteKey(k), sealed.text);
    form.SetHoldsSecret(true);
    form.txtPswd->clear();
    form.cnfPswd->clear();
}

} // namespace

void ShowStoredNotesBeyondPanels(Main& bar) {
    const SettingsStore& store = *bar.services().store;
    for (int n = bar.PanelCount(); n <= kMaxNotes; n = bar.PanelCount()) {
        if (!store.HasKey(kNotes, NoteKey(n))) {
            return;
        }
        bar.BuildPanel(n);
    }
}

bool HasRoomForNote(Main& bar, QWidget* parent) {
    if (bar.PanelCount() - 1 < kMaxNotes) {
        return true;
    }
    bar.services().dialogs->MessageBox(
        parent,
        TextForm::tr("Quillet keeps at most 999 notes. Delete a note to make room for a new one."),
        Dialogs::Icon::Stop, Dialogs::Buttons::Ok);
    return false;
}

int AddNotePanel(Main& bar) {
    NotePanel* panel = bar.AddPanel();
    const SettingsStore& store = *bar.services().store;
    panel->SetBackColor(NoteColour(store, Option::NoteBack));
    panel->SetForeColor(NoteColour(store, Option::NoteText));
    bar.SetStripHeight(bar.StripHeight() + bar.PanelStep());
    panel->show();
    return panel->Number();
}

bool PassesChecks(TextForm& form) {
    const bool reminder = form.chkTime->isChecked();
    const bool locked = form.chkPswd->isChecked();
    if (!reminder && !locked) {
        return true;
    }
    const QString confirmation = form.cnfPswd->text();
    const bool confirmed =
        locked && form.txtPswd->text() == confirmation && !confirmation.isEmpty();
    if (confirmed && !reminder) {
        return true;
    }
    if (!reminder) {
        if (form.StopMessage(TextForm::tr("Entered password does not match!"), true)) {
            form.txtPswd->setFocus(Qt::OtherFocusReason);
        }
        return false;
    }
    return ReminderPasses(form);
}

int SaveTarget(TextForm& form) {
    Main& bar = form.bar();
    const SettingsStore& store = *form.services().store;
    const int n = form.Note();
    if (!form.NoteGone() && n >= 1 && n < bar.PanelCount()) {
        // A new note owns its key only while no text is stored there: an empty one is what a
        // delete left when it moved the new note's panel into the number it freed, and a lock
        // without a text is a leftover the save replaces.
        if (!form.IsNewNote() || store.ReadValue(kNotes, NoteKey(n)).isEmpty()) {
            return n;
        }
        bar.RepaintPanel(n);
    }
    ShowStoredNotesBeyondPanels(bar);
    if (!HasRoomForNote(bar, &form)) {
        return 0;
    }
    const int k = AddNotePanel(bar);
    bar.mnuDelAll->setEnabled(true);
    bar.PaintBarBackground({bar.pic_bg});
    return k;
}

bool LocksNote(const TextForm& form) {
    return !form.chkTime->isChecked() && form.chkPswd->isChecked();
}

std::optional<SealedNote> SealNote(TextForm& form) {
    const KdfCost cost = form.services().kdf;
    QString password = form.txtPswd->text();
    QString text = form.txt->Text();
    // Sealed under the password: the store never holds a locked note's text in a form that can
    // be read without it.
    const auto verifier = MakeVerifier(password, cost);
    const auto sealed = verifier ? SealText(password, text, cost) : std::nullopt;
    WipeSecret(password);
    WipeSecret(text);
    if (!verifier || !sealed) {
        form.StopMessage(TextForm::tr("The note cannot be locked now: there is not enough "
                                      "memory to protect it with its password. Nothing was "
                                      "saved; the note stays open, so you can try again in "
                                      "a moment."),
                         false);
        return std::nullopt;
    }
    return SealedNote{*verifier, *sealed};
}

bool MayReplaceUnopenedText(TextForm& form) {
    if (!form.TextUnopened() || form.NoteGone()) {
        return true;
    }
    return form.YesNoQuestion(TextForm::tr("The stored text of this note could not be opened. "
                                           "Saving replaces it with what this window holds, "
                                           "and it is lost for good. Save anyway?"));
}

void StoreNote(TextForm& form, int k, const SealedNote* sealed) {
    SettingsStore& store = *form.services().store;
    EmptyRemindersOf(store, k);
    if (form.chkTime->isChecked()) {
        StoreReminder(form, k);
    } else if (sealed) {
        StoreLocked(form, k, *sealed);
    } else {
        store.DeleteKey(kOptions, NoteKey(k));
        store.WriteValue(kNotes, NoteKey(k), form.txt->Text());
    }
    form.bar().RepaintPanel(k);
}

} // namespace quillet

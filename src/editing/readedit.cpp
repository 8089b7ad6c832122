// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/readedit.h"

#include "bar/main.h"
#include "editing/notecommands.h"
#include "editing/passwordgate.h"
#include "editing/textform.h"
#include "platform/dialogs.h"
#include "store/notekeys.h"
#include "store/secrets.h"
#include "store/settingsstore.h"

#include <QCheckBox>
#include <QLineEdit>

#include <optional>
#include <utility>

namespace quillet {

namespace {

// The store answers a missing key with the fallback it is given; two different fallbacks tell a
// missing key from any stored value.
std::optional<QString> StoredValue(const SettingsStore& s, const QString& section,
                                   const QString& key) {
    const QString first = QStringLiteral("\x01");
    const QString second = QStringLiteral("\x02");
    const QString a = s.ReadValue(section, key, first);
    if (a != first) {
        return a;
    }
    const QString b = s.ReadValue(section, key, second);
    return b == second ? std::nullopt : std::optional<QString>(b);
}

// What the read view shows of a locked note whose stored text will not open: never its
// ciphertext, never an empty note that looks like the real one.
QString UnopenedRead() {
    return ReadEditCommands::tr(
        "The text of this note cannot be opened: what is stored for it is damaged or was changed "
        "outside Quillet. It is kept as it is; only Delete removes it, or a new text saved with "
        "Edit replaces it.");
}

QString UnopenedEdit() {
    return ReadEditCommands::tr(
        "The text of this note cannot be opened: what is stored for it is damaged or was changed "
        "outside Quillet. It is kept as it is. The editor opens empty; only saving a new text "
        "replaces the one that cannot be opened.");
}

QString CannotOpenNow() {
    return ReadEditCommands::tr("The note cannot be opened now: there is not enough memory to "
                                "unlock it. Please try again in a moment.");
}

} // namespace

ReadEditCommands::ReadEditCommands(Main& bar, PasswordGate& gate, NoteCommands& notes,
                                   QObject* parent)
    : QObject(parent), bar_(bar), gate_(gate), notes_(notes) {}

OpenedText ReadEditCommands::LoadText(const NoteGrant& grant) const {
    using Status = OpenedText::Status;
    const auto stored = StoredValue(*bar_.services().store, kNotes, NoteKey(grant.Note()));
    if (!grant.Locked()) {
        return {Status::Opened, stored.value_or(tr("Not found!"))};
    }
    if (!stored) {
        return {Status::Opened, QString()};
    }
    // A text put under a lock by hand was never sealed: it is shown as it stands, and the next
    // save seals it.
    if (!IsSealed(*stored)) {
        return {Status::Opened, *stored};
    }
    return OpenText(grant.Password(), *stored, bar_.services().kdf);
}

bool ReadEditCommands::CanShow(const OpenedText& loaded) const {
    if (loaded.status != OpenedText::Status::CouldNotOpen) {
        return true;
    }
    bar_.services().dialogs->MessageBox(&bar_, CannotOpenNow(), Dialogs::Icon::Stop,
                                        Dialogs::Buttons::Ok);
    return false;
}

NoteGrant ReadEditCommands::PassGate() {
    if (notes_.RaiseWritingEditor()) {
        return {};
    }
    NoteGrant grant = gate_.AskNotePassword();
    // The wait for a password delivers events: a note may have been opened for writing meanwhile.
    if (!grant || notes_.RaiseWritingEditor()) {
        return {};
    }
    return grant;
}

void ReadEditCommands::mnuRead_Click() {
    const NoteGrant grant = PassGate();
    if (!grant) {
        return;
    }
    OpenedText loaded = LoadText(grant);
    if (!CanShow(loaded)) {
        return;
    }
    TextForm& form = notes_.SharedEditor();
    form.SetUpReadView(loaded.Opened() ? loaded.text : UnopenedRead());
    form.SetHoldsSecret(grant.Locked());
    WipeSecret(loaded.text);
}

void ReadEditCommands::mnuEdit_Click() {
    const NoteGrant grant = PassGate();
    if (!grant) {
        return;
    }
    OpenedText loaded = LoadText(grant);
    if (!CanShow(loaded)) {
        return;
    }
    TextForm& form = notes_.SharedEditor();
    form.SetUpEditView(grant.Note(), loaded.text);
    form.SetTextUnopened(!loaded.Opened());
    form.SetHoldsSecret(grant.Locked());
    WipeSecret(loaded.text);
    if (grant.Locked()) {
        // Saving a locked note asks for its password twice again: both boxes stay empty.
        form.chkPswd->setChecked(true);
        form.txtPswd->setEnabled(true);
        form.cnfPswd->setEnabled(true);
    }
    PutBackReminder(form, grant.Note());
    if (form.TextUnopened()) {
        // Told at once, so the empty text is never taken for the note's. The window follows its
        // note whatever happens on the bar while the message is open.
        form.StopMessage(UnopenedEdit(), false);
    }
}

void ReadEditCommands::PutBackReminder(TextForm& form, int note) const {
    const SettingsStore& s = *bar_.services().store;
    const auto count = s.CountKeys(kTimes);
    if (!count) {
        return;
    }
    for (int k = 0; k <= *count; ++k) {
        const QString record = s.ReadValue(kTimes, NoteKey(k));
        if (!ReminderRecord::Names(record, note)) {
            continue;
        }
        form.chkTime->setChecked(true);
        form.txtDate->setEnabled(true);
        form.txtDate->setText(ReminderRecord::DatePartOf(record));
        form.txtTime->setEnabled(true);
        form.txtTime->setText(TimeShown(ReminderRecord::DateTimePartOf(record).right(8)));
    }
}

QString ReadEditCommands::TimeShown(const QString& hhmmss) const {
    if (!bar_.services().dates->Uses12HourClock()) {
        return hhmmss;
    }
    const QTime t = QTime::fromString(hhmmss, QStringLiteral("HH:mm:ss"));
    return t.isValid() ? DateTimeTexts::HmmssAmPm(t) : hhmmss;
}

} // namespace quillet

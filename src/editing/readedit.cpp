#include "editing/readedit.h"

#include "bar/main.h"
#include "editing/notecommands.h"
#include "editing/passwordgate.h"
#include "editing/textform.h"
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

} // namespace

ReadEditCommands::ReadEditCommands(Main& bar, PasswordGate& gate, NoteCommands& notes,
                                   QObject* parent)
    : QObject(parent), bar_(bar), gate_(gate), notes_(notes) {}

QString ReadEditCommands::LoadText(const NoteGrant& grant) const {
    const auto stored = StoredValue(*bar_.services().store, kNotes, NoteKey(grant.Note()));
    if (!grant.Locked()) {
        return stored.value_or(QStringLiteral("Not found!"));
    }
    if (!stored) {
        return {};
    }
    // A text put under a lock by hand was never sealed: it is shown as it stands, and the next
    // save seals it. A sealed text that does not open (damaged) shows nothing rather than
    // its ciphertext.
    if (!IsSealed(*stored)) {
        return *stored;
    }
    auto opened = OpenText(grant.Password(), *stored);
    return opened ? std::move(*opened) : QString();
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
    QString text = LoadText(grant);
    notes_.SharedEditor().SetUpReadView(text);
    WipeSecret(text);
}

void ReadEditCommands::mnuEdit_Click() {
    const NoteGrant grant = PassGate();
    if (!grant) {
        return;
    }
    QString text = LoadText(grant);
    TextForm& form = notes_.SharedEditor();
    form.SetUpEditView(grant.Note(), text);
    WipeSecret(text);
    if (grant.Locked()) {
        // Saving a locked note asks for its password twice again: both boxes stay empty.
        form.chkPswd->setChecked(true);
        form.txtPswd->setEnabled(true);
        form.cnfPswd->setEnabled(true);
    }
    PutBackReminder(form, grant.Note());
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

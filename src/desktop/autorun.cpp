#include "desktop/autorun.h"

#include "bar/main.h"
#include "platform/autostart.h"
#include "store/notekeys.h"
#include "store/settingsstore.h"

#include <QAction>

namespace quillet {

namespace {
const QString kOptionsSection = kOptions;
const QString kRun = QStringLiteral("Run");
const QString kRunStr = QStringLiteral("RunStr");
} // namespace

Autorun::Autorun(Main& bar, LogonStartup& startup, QString programPath)
    : bar_(bar), startup_(startup), programPath_(std::move(programPath)) {}

void Autorun::mnuAutorun_Click() {
    if (bar_.mnuAutorun->isChecked()) {
        SwitchOff();
    } else {
        SwitchOn();
    }
}

void Autorun::SwitchOn() {
    SettingsStore& store = *bar_.services().store;
    // The program starts from where it is installed: a copy in a folder that every user can
    // write to could be swapped for another program that then runs at this user's logon.
    const QString command = startup_.CommandWord(programPath_);
    QString before = startup_.ReadCommand().trimmed();
    // An entry that starts this very program already is nothing to give back later: "off"
    // must not leave Quillet starting at logon.
    if (before == command) {
        before.clear();
    }
    // The entry starts just Quillet; what it started before is remembered whole, for a command
    // cut short would not run when it is given back.
    if (!startup_.WriteCommand(command)) {
        return;
    }
    store.WriteValue(kOptionsSection, kRunStr, before);
    store.WriteValue(kOptionsSection, kRun, QStringLiteral("1"));
    bar_.mnuAutorun->setChecked(true);
}

void Autorun::SwitchOff() {
    SettingsStore& store = *bar_.services().store;
    // Whatever else went into the entry while autorun was on is dropped with it.
    if (!startup_.WriteCommand(store.ReadValue(kOptionsSection, kRunStr))) {
        return;
    }
    store.DeleteKey(kOptionsSection, kRun);
    store.DeleteKey(kOptionsSection, kRunStr);
    bar_.mnuAutorun->setChecked(false);
}

} // namespace quillet

// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/autorun.h"

#include "bar/main.h"
#include "platform/autorunentry.h"
#include "store/options.h"

#include <QAction>

namespace quillet {

Autorun::Autorun(Main& bar, AutorunEntry& entry, QString programPath)
    : bar_(bar), entry_(entry), programPath_(std::move(programPath)) {}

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
    const QString command = entry_.CommandWord(programPath_);
    QString before = entry_.ReadCommand().trimmed();
    // An entry that starts this very program already is nothing to give back later: "off"
    // must not leave Quillet starting at logon.
    if (before == command) {
        before.clear();
    }
    // The entry starts just Quillet; what it started before is remembered whole, for a command
    // cut short would not run when it is given back.
    if (!entry_.WriteCommand(command)) {
        return;
    }
    WriteOption(store, Option::AutorunBefore, before);
    WriteOptionNumber(store, Option::Autorun, 1);
    bar_.mnuAutorun->setChecked(true);
}

void Autorun::SwitchOff() {
    SettingsStore& store = *bar_.services().store;
    // Whatever else went into the entry while autorun was on is dropped with it.
    if (!entry_.WriteCommand(ReadOption(store, Option::AutorunBefore))) {
        return;
    }
    DeleteOption(store, Option::Autorun);
    DeleteOption(store, Option::AutorunBefore);
    bar_.mnuAutorun->setChecked(false);
}

} // namespace quillet

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quillet {

class AutorunEntry;
class Main;

// "Autorun": makes the autorun entry start this program, and takes it out again. The command
// an earlier entry of that name ran is remembered (Option::AutorunBefore) and written back when
// switched off.
class Autorun final {
public:
    Autorun(Main& bar, AutorunEntry& entry, QString programPath);

    // Switches on when `mnuAutorun` is unchecked, off when it is checked.
    void mnuAutorun_Click();

private:
    void SwitchOn();
    void SwitchOff();

    Main& bar_;
    AutorunEntry& entry_;
    QString programPath_;
};

} // namespace quillet

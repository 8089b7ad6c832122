#pragma once

#include <QString>

namespace quillet {

class AutorunEntry;
class Main;

// "Autorun": puts this program into the autorun entry and takes it out again. The entry's
// command as it was before is remembered (Option::AutorunBefore) and written back when switched
// off.
class Autorun final {
public:
    Autorun(Main& bar, AutorunEntry& entry, QString programPath);

    // Switches on when `mnuAutorun` is unchecked, off when it is checked.
    void mnuAutorun_Click();

    // The most of the earlier start-up command that is remembered.
    static constexpr int kRememberedLength = 199;

private:
    void SwitchOn();
    void SwitchOff();

    Main& bar_;
    AutorunEntry& entry_;
    QString programPath_;
};

} // namespace quillet

#pragma once

#include <QString>

namespace quillet {

class LogonStartup;
class Main;

// "Autorun": makes the logon start-up entry start this program, and takes it out again. The
// command an earlier entry of that name ran is remembered in "RunStr" and written back when
// switched off.
class Autorun final {
public:
    Autorun(Main& bar, LogonStartup& startup, QString programPath);

    // Switches on when `mnuAutorun` is unchecked, off when it is checked.
    void mnuAutorun_Click();

private:
    void SwitchOn();
    void SwitchOff();

    Main& bar_;
    LogonStartup& startup_;
    QString programPath_;
};

} // namespace quillet

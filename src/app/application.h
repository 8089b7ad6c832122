#pragma once

#include "bar/main.h"
#include "desktop/desktopintegration.h"
#include "editing/deletecommands.h"
#include "editing/notecommands.h"
#include "editing/passwordgate.h"
#include "editing/readedit.h"
#include "platform/autostart.h"
#include "platform/clock.h"
#include "platform/datetime.h"
#include "platform/dialogs.h"
#include "platform/links.h"
#include "platform/screen.h"
#include "platform/stacking.h"
#include "platform/trayicon.h"
#include "platform/uptime.h"
#include "reminders/remindertimer.h"
#include "shared/services.h"
#include "store/noteexchange.h"
#include "store/settingsstore.h"

#include <memory>

namespace quillet {

// Wires the real store and platform services to the windows and runs the start-up order.
// The single-instance check happens before this is built: a second start touches nothing.
class Application final {
public:
    explicit Application(const QString& storePath = SettingsStore::DefaultPath());
    ~Application();

    // Loads the bar and shows it as start-up decides.
    void Start();
    Main& bar() { return *main_; }
    SettingsStore& store() { return store_; }
    DesktopIntegration& desktop() { return *desktop_; }
    NoteCommands& notes() { return *notes_; }

    // What a later start asks of the running program (its command line).
    // "Show me", wherever the bar is.
    void ShowBar();
    // Hides the bar when it is on screen and can be hidden, shows it otherwise. False, with
    // `why`, when it stays as it was.
    bool ToggleBar(QString* why);
    // "New".
    void NewNote();
    ExchangeOutcome ExportNotesTo(const QString& folder);
    // Adds the notes of the files after the last one, with their panels.
    ExchangeOutcome ImportNotesFrom(const QStringList& files);

private:
    void ReportStoreProblems();
    void WireCommands();

    SystemClock clock_;
    SystemDialogs dialogs_;
    SystemStacking stacking_;
    SystemScreen screen_;
    DateTimeTexts dates_;
    SystemTray tray_;
    SystemLinks links_;
    SystemUptime uptime_;
    XdgAutostart startup_;
    SettingsStore store_;
    std::unique_ptr<Main> main_;
    std::unique_ptr<DesktopIntegration> desktop_;
    std::unique_ptr<PasswordGate> gate_;
    std::unique_ptr<DeleteCommands> deletes_;
    std::unique_ptr<NoteCommands> notes_;
    std::unique_ptr<ReadEditCommands> readEdit_;
    ReminderTimer* reminders_ = nullptr; // owned by the bar, whose timer it serves
};

// Shows the start of a bar loaded from `services` the way the program does: out of the
// taskbar, and on screen in place when start-up ended before the slide-in.
void ShowAfterLoad(Main& bar, Main::StartEnd end);

} // namespace quillet

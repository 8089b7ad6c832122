// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/commandline.h"
#include "app/commands.h"
#include "bar/main.h"
#include "desktop/desktopintegration.h"
#include "platform/autorunentry.h"
#include "platform/clock.h"
#include "platform/datetime.h"
#include "platform/dialogs.h"
#include "platform/links.h"
#include "platform/screen.h"
#include "platform/stacking.h"
#include "platform/termsignals.h"
#include "platform/trayicon.h"
#include "platform/uptime.h"
#include "shared/services.h"
#include "store/noteexchange.h"
#include "store/settingsstore.h"

#include <QCoreApplication>

#include <memory>

namespace quillet {

// Wires the real store and platform services to the windows and runs the start-up order.
// The single-instance check happens before this is built: a second start touches nothing.
class Application final {
    Q_DECLARE_TR_FUNCTIONS(quillet::Application)
public:
    explicit Application(const QString& storePath = SettingsStore::DefaultPath());
    ~Application();

    // Loads the bar and shows it as start-up decides. False, after telling the user why, when
    // the store's folder must not be used: the program then ends, having read and written
    // nothing.
    bool Start();
    Main& bar() { return *main_; }
    SettingsStore& store() { return store_; }
    DesktopIntegration& desktop() { return *desktop_; }
    NoteCommands& notes() { return commands_->notes(); }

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
    // --sync-folder: syncs through `folder` from now on. False, with why in `message`, when
    // the folder cannot be used: what was chosen before stays. `message` tells what was done.
    bool SyncThrough(const QString& folder, QString* message);
    // --no-sync. What was done, to tell.
    QString StopSyncing();
    // After Start: syncs through the folder chosen before, if any; or as the command line
    // asked, telling on the screen when its folder cannot be used.
    void StartSync(const CommandLine& command);

    // The end that SIGTERM, SIGHUP and SIGINT ask for, where nobody can answer a question:
    // saves, or when that fails keeps the changes in a copy the next start tells about, and
    // ends the process.
    void EndOnSignal();

private:
    void ReportStoreProblems();
    void ReportUnsavedCopies();
    void Tell(const QString& text);
    QString WhereCopiesAre() const;

    SystemClock clock_;
    SystemDialogs dialogs_;
    SystemStacking stacking_;
    SystemScreen screen_;
    DateTimeTexts dates_;
    SystemTray tray_;
    SystemLinks links_;
    SystemUptime uptime_;
    XdgAutorunEntry autorunEntry_;
    SettingsStore store_;
    std::unique_ptr<Main> main_;
    std::unique_ptr<DesktopIntegration> desktop_;
    std::unique_ptr<Commands> commands_;
    // Copies of changes an earlier run could not save, found before this run wrote anything.
    QStringList unsaved_;
    bool endingOnSignal_ = false;
    TerminationSignals signals_;
};

// Finishes showing a bar after its Form_Load: a start that ended before the slide-in shows the
// bar at once where start-up placed it. The slide-in and the hide show or hide it themselves;
// keeping it out of the taskbar is the caller's, before the first show.
void ShowAfterLoad(Main& bar, Main::StartEnd end);

} // namespace quillet

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application.h"

#include "editing/notesave.h"
#include "platform/decorations.h"
#include "platform/firstpaint.h"
#include "platform/focusreturn.h"
#include "store/notekeys.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

namespace quillet {

Application::Application(const QString& storePath)
    : dates_(DateTimeTexts::FromEnvironment()), store_(storePath) {
    main_ = std::make_unique<Main>(
        Services{&store_, &clock_, &dialogs_, &stacking_, &screen_, &dates_});
    DesktopSeams d;
    d.tray = &tray_;
    d.links = &links_;
    d.uptime = &uptime_;
    d.autorunEntry = &autorunEntry_;
    d.programPath = QCoreApplication::applicationFilePath();
    desktop_ = std::make_unique<DesktopIntegration>(*main_, d);
    commands_ = std::make_unique<Commands>(*main_);
    unsaved_ = store_.UnsavedCopies();
    QObject::connect(&signals_, &TerminationSignals::received, main_.get(),
                     [this](int) { EndOnSignal(); });
}

Application::~Application() {
    // The commands' windows go before the bar they act on.
    commands_.reset();
    desktop_.reset();
    main_.reset();
}

bool Application::Start() {
    if (!store_.FolderProblem().isEmpty()) {
        // Another user's folder, or one reached through a link, may hold anything they planted
        // and show the notes to them: nothing is read or written there, and nothing is lost.
        dialogs_.MessageBox(
            nullptr,
            tr("Quillet cannot keep your notes in the folder \"%1\": %2. Nothing there was read or "
               "changed. Make it a folder of your own that only you can open (for example with "
               "\"chmod 700\"), then start Quillet again.")
                .arg(QFileInfo(store_.FilePath()).absolutePath(), store_.FolderProblem()),
            Dialogs::Icon::Stop, Dialogs::Buttons::Ok);
        return false;
    }
    ReturnFocusOnClose();
    // Taskbars read this when the window is mapped, so it must be set before the first show.
    SetSkipTaskbar(main_.get());
    // A notes bar is at hand on every workspace, with a close box only.
    SetOnAllDesktops(main_.get());
    MarkAsToolbar(main_.get());
    // Start-up's own writes (the start count, the placeholder record) reach the disk once the
    // bar is painted: the user cannot act on the bar before it shows, and a flush to the disk
    // between mapping and painting would leave the window blank meanwhile.
    store_.HoldCommits(true);
    const Main::StartEnd end = main_->Form_Load();
    // So does the reminder timer's first look at the records (999 of them take milliseconds),
    // which its first tick, 10 ms after start, would make before a bar shown in place is
    // painted. (A bar that slid in is painted already, a hidden one never is: their timer runs.)
    const bool holdTimer = end == Main::StartEnd::Early && main_->tmr.isActive();
    if (holdTimer) {
        main_->tmr.stop();
    }
    ShowAfterLoad(*main_, end);
    AfterFirstPaint(*main_, [this, holdTimer] {
        main_->CompletePanels();
        if (holdTimer && !main_->tmr.isActive()) {
            main_->tmr.start();
        }
        store_.HoldCommits(false);
        desktop_->LoadAbout();
    });
    ReportStoreProblems();
    // A hand edit, a restored copy or a synced file shows on the bar without a restart.
    store_.StartWatching();
    return true;
}

void Application::StartSync(const CommandLine& command) {
    SyncCommands& sync = commands_->sync();
    if (command.action == CommandLine::Action::NoSync) {
        sync.StopSyncing();
    } else if (command.action != CommandLine::Action::SyncFolder ||
               !sync.SyncThrough(command.folder)) {
        sync.Resume();
    }
}

void ShowAfterLoad(Main& bar, Main::StartEnd end) {
    if (end == Main::StartEnd::Early) {
        bar.show();
    }
}

void Application::EndOnSignal() {
    endingOnSignal_ = true;
    if (!store_.CommitWhole()) {
        store_.WriteUnsavedCopy();
    }
    main_->endProcess();
    endingOnSignal_ = false;
}

void Application::ReportUnsavedCopies() {
    if (unsaved_.isEmpty()) {
        return;
    }
    QStringList quoted;
    for (const QString& path : unsaved_) {
        quoted << u'"' + path + u'"';
    }
    // Never loaded by itself: the store may have moved on since, and only the user can say
    // which of the two holds what they want.
    const QString text =
        unsaved_.size() == 1
            ? tr("Quillet was ended while your latest changes could not be saved, and kept them "
                 "in %1. They have not been loaded: to use them, end Quillet and copy that file "
                 "over \"%2\".")
            : tr("Quillet was ended while your latest changes could not be saved, and kept them "
                 "in %1. They have not been loaded: to use them, end Quillet and copy the last "
                 "of these files, the newest, over \"%2\".");
    dialogs_.MessageBox(main_.get(), text.arg(quoted.join(QLatin1String(", ")), store_.FilePath()),
                        Dialogs::Icon::Stop, Dialogs::Buttons::Ok);
    unsaved_.clear();
}

QString Application::WhereCopiesAre() const {
    const QStringList copies = store_.DailyCopies();
    if (copies.isEmpty()) {
        return {};
    }
    return tr(" Daily copies of your notes are kept beside it, the newest as \"%1\"; to go back "
              "to one, quit Quillet and copy it over \"%2\".")
        .arg(copies.first(), store_.FilePath());
}

void Application::Tell(const QString& text) {
    // Told once the command that found it has finished: never from inside a commit.
    QTimer::singleShot(0, main_.get(), [this, text] {
        dialogs_.MessageBox(main_.get(), text, Dialogs::Icon::Stop, Dialogs::Buttons::Ok);
    });
}

void Application::ReportStoreProblems() {
    if (!store_.SetAsidePath().isEmpty()) {
        dialogs_.MessageBox(main_.get(),
                            tr("Your notes file could not be read (%1). It was kept "
                               "unchanged as \"%2\"; Quillet started with an empty store.")
                                    .arg(store_.LoadProblem(), store_.SetAsidePath()) +
                                WhereCopiesAre(),
                            Dialogs::Icon::Stop, Dialogs::Buttons::Ok);
    }
    if (!store_.RepairsMade().isEmpty()) {
        dialogs_.MessageBox(
            main_.get(),
            tr("Your notes file needed repair (%1). Every note was kept, numbered in its order "
               "with its password and reminder; the file as it was is kept as \"%2\".")
                .arg(store_.RepairsMade().join(QLatin1String(", ")), store_.RepairCopy()),
            Dialogs::Icon::Stop, Dialogs::Buttons::Ok);
    }
    ReportUnsavedCopies();
    // Tell the user once per run of failures, not at every command. An exit under way has a
    // question of its own, and a signal's end has nobody to tell.
    QObject::connect(
        &store_, &SettingsStore::commitFailed, main_.get(), [this](const QString& why) {
            if (main_->IsExiting() || endingOnSignal_) {
                return;
            }
            dialogs_.MessageBox(main_.get(),
                                tr("Changes cannot be saved: %1. Quillet keeps working and "
                                   "saves them as soon as it can.")
                                    .arg(why),
                                Dialogs::Icon::Stop, Dialogs::Buttons::Ok);
        });
    QObject::connect(&store_, &SettingsStore::outsideFileSetAside, main_.get(),
                     [this](const QString& aside, const QString& why) {
                         Tell(tr("Your notes file was replaced by one that cannot be read "
                                 "(%1). It was kept unchanged as \"%2\"; Quillet keeps the "
                                 "notes it shows and saves them in its place.")
                                  .arg(why, aside) +
                              WhereCopiesAre());
                     });
    QObject::connect(
        &store_, &SettingsStore::repaired, main_.get(),
        [this](const QString& copy, const QStringList& what) {
            const QString kept =
                copy.isEmpty() ? QString() : tr(" The file as it was is kept as \"%1\".").arg(copy);
            Tell(tr("Your notes file was changed by another program and needed repair (%1). "
                    "Every note was kept.")
                     .arg(what.join(QLatin1String(", "))) +
                 kept);
        });
}

void Application::ShowBar() {
    desktop_->tray().mnuShow_Click();
}

bool Application::ToggleBar(QString* why) {
    if (desktop_->tray().IsHidden() || !main_->isVisible()) {
        ShowBar();
        return true;
    }
    // As in the menu: without a notification area there is nothing to bring the bar back from.
    if (!main_->mnuHide->isEnabled()) {
        *why = tr("The bar stays on screen: there is no notification area to hide it into.");
        return false;
    }
    main_->mnuHide_Click();
    return true;
}

void Application::NewNote() {
    commands_->notes().mnuNew_Click();
}

ExchangeOutcome Application::ExportNotesTo(const QString& folder) {
    return ExportNotes(store_, folder);
}

bool Application::SyncThrough(const QString& folder, QString* message) {
    SyncCommands& sync = commands_->sync();
    const QString refused = sync.Use(folder);
    if (!refused.isEmpty()) {
        *message = refused;
        return false;
    }
    *message = tr("Your notes are synced through the folder \"%1\".").arg(sync.folder().Path());
    return true;
}

QString Application::StopSyncing() {
    SyncCommands& sync = commands_->sync();
    // One chosen before that could not be taken up at this start is forgotten too.
    const QString was =
        sync.folder().IsOn() ? sync.folder().Path() : ReadOption(store_, Option::SyncFolder);
    sync.StopSyncing();
    if (was.isEmpty()) {
        return tr("Your notes were not synced through a folder.");
    }
    return tr("Your notes are no longer synced through the folder \"%1\"; they stay "
              "as they are here.")
        .arg(was);
}

ExchangeOutcome Application::ImportNotesFrom(const QStringList& files) {
    ExchangeOutcome out;
    Main& bar = *main_;
    const int stored = store_.CountKeys(kNotes).value_or(0);
    // A new note being written holds the next number already, on its panel only.
    if (bar.PanelCount() - 1 != stored) {
        out.message =
            bar.PanelCount() - 1 > stored
                ? tr("Quillet is writing a new note; save or cancel it, then import again. "
                     "Nothing was imported.")
                : tr("The bar shows fewer notes than are stored; restart Quillet, then import "
                     "again. Nothing was imported.");
        return out;
    }
    QString problem;
    const auto notes = ReadImportFiles(files, &problem);
    if (!notes) {
        out.message = tr("%1. Nothing was imported.").arg(problem);
        return out;
    }
    out = AppendImportedNotes(store_, *notes);
    if (!out.ok) {
        return out;
    }
    bool reminders = false;
    for (int n = out.firstNote; n < out.firstNote + out.notes; ++n) {
        // A panel whose options cannot be read still shows its note, in the plain colours.
        if (!bar.BuildPanel(n)) {
            AddNotePanel(bar);
            bar.RepaintPanel(n);
        }
        reminders = reminders || !notes->at(n - out.firstNote).timing.isEmpty();
    }
    bar.mnuDelAll->setEnabled(true);
    bar.PaintBarBackground({bar.pic_bg});
    if (reminders && !bar.tmr.isActive()) {
        bar.tmr.start();
    }
    if (!store_.Commit()) {
        out.ok = false;
        out.message += tr(" They are on the bar but could not be saved yet; Quillet keeps "
                          "trying.");
    }
    return out;
}

} // namespace quillet

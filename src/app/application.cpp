#include "app/application.h"

#include "editing/notesave.h"
#include "editing/textform.h"
#include "store/notekeys.h"

#include <QAction>
#include <QCoreApplication>

namespace quillet {

Application::Application(const QString& storePath)
    : dates_(DateTimeTexts::FromEnvironment()), store_(storePath) {
    Services s;
    s.store = &store_;
    s.clock = &clock_;
    s.dialogs = &dialogs_;
    s.stacking = &stacking_;
    s.screen = &screen_;
    s.dates = &dates_;
    main_ = std::make_unique<Main>(s);
    DesktopSeams d;
    d.tray = &tray_;
    d.links = &links_;
    d.uptime = &uptime_;
    d.startup = &startup_;
    d.programPath = QCoreApplication::applicationFilePath();
    desktop_ = std::make_unique<DesktopIntegration>(*main_, d);
    WireCommands();
}

Application::~Application() {
    // The commands' windows go before the bar they act on.
    readEdit_.reset();
    notes_.reset();
    deletes_.reset();
    gate_.reset();
    desktop_.reset();
    main_.reset();
}

void Application::WireCommands() {
    notes_ = std::make_unique<NoteCommands>(*main_);
    QObject::connect(main_->mnuNew, &QAction::triggered, notes_.get(), &NoteCommands::mnuNew_Click);
    reminders_ = new ReminderTimer(*main_);
    gate_ = std::make_unique<PasswordGate>(*main_);
    deletes_ = std::make_unique<DeleteCommands>(*main_, *gate_);
    QObject::connect(main_->mnuDelete, &QAction::triggered, deletes_.get(),
                     &DeleteCommands::mnuDelete_Click);
    QObject::connect(main_->mnuDelAll, &QAction::triggered, deletes_.get(),
                     &DeleteCommands::mnuDelAll_Click);
    readEdit_ = std::make_unique<ReadEditCommands>(*main_, *gate_, *notes_);
    QObject::connect(main_->mnuRead, &QAction::triggered, readEdit_.get(),
                     &ReadEditCommands::mnuRead_Click);
    QObject::connect(main_->mnuEdit, &QAction::triggered, readEdit_.get(),
                     &ReadEditCommands::mnuEdit_Click);
}

void Application::Start() {
    // Taskbars read this when the window is mapped, so it must be set before the first show.
    SetSkipTaskbar(main_.get());
    ShowAfterLoad(*main_, main_->Form_Load());
    ReportStoreProblems();
}

void ShowAfterLoad(Main& bar, Main::StartEnd end) {
    if (end == Main::StartEnd::Early) {
        bar.show();
    }
}

void Application::ReportStoreProblems() {
    if (!store_.SetAsidePath().isEmpty()) {
        dialogs_.MessageBox(main_.get(),
                            QStringLiteral("Your notes file could not be read (%1). It was kept "
                                           "unchanged as \"%2\"; Quillet started with an empty "
                                           "store.")
                                .arg(store_.LoadProblem(), store_.SetAsidePath()),
                            Dialogs::Icon::Stop, Dialogs::Buttons::Ok);
    }
    // Tell the user once per run of failures, not at every command.
    QObject::connect(
        &store_, &SettingsStore::commitFailed, main_.get(), [this](const QString& why) {
            dialogs_.MessageBox(main_.get(),
                                QStringLiteral("Changes cannot be saved: %1. Quillet keeps working "
                                               "and saves them as soon as it can.")
                                    .arg(why),
                                Dialogs::Icon::Stop, Dialogs::Buttons::Ok);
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
        *why = QStringLiteral("The bar stays on screen: there is no notification area to hide it "
                              "into.");
        return false;
    }
    main_->mnuHide_Click();
    return true;
}

void Application::NewNote() {
    notes_->mnuNew_Click();
}

ExchangeOutcome Application::ExportNotesTo(const QString& folder) {
    return ExportNotes(store_, folder);
}

ExchangeOutcome Application::ImportNotesFrom(const QStringList& files) {
    ExchangeOutcome out;
    Main& bar = *main_;
    const int stored = store_.CountKeys(kNotes).value_or(0);
    // A new note being written holds the next number already, on its panel only.
    if (bar.PanelCount() - 1 != stored) {
        out.message =
            bar.PanelCount() - 1 > stored
                ? QStringLiteral("Quillet is writing a new note; save or cancel it, then import "
                                 "again. Nothing was imported.")
                : QStringLiteral("The bar shows fewer notes than are stored; restart Quillet, "
                                 "then import again. Nothing was imported.");
        return out;
    }
    QString problem;
    const auto notes = ReadImportFiles(files, &problem);
    if (!notes) {
        out.message = problem + QStringLiteral(". Nothing was imported.");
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
        out.message += QStringLiteral(" They are on the bar but could not be saved yet; Quillet "
                                      "keeps trying.");
    }
    return out;
}

} // namespace quillet

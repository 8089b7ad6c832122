#include "app/application.h"

#include "platform/decorations.h"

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
    // A notes bar is at hand on every workspace, with a close box only.
    SetOnAllDesktops(main_.get());
    MarkAsToolbar(main_.get());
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

} // namespace quillet

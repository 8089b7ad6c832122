#include "app/application.h"

#include <QCoreApplication>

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
}

Application::~Application() {
    // The commands' windows go before the bar they act on.
    commands_.reset();
    desktop_.reset();
    main_.reset();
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

} // namespace quillet

#include "app/application.h"

#include "editing/notesave.h"
#include "platform/focusreturn.h"
#include "store/notekeys.h"

#include <QAction>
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

void Application::Start() {
    ReturnFocusOnClose();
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

void Application::EndOnSignal() {
    endingOnSignal_ = true;
    if (!store_.Commit()) {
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
    dialogs_.MessageBox(
        main_.get(),
        QStringLiteral("Quillet was ended while your latest changes could not be saved, and kept "
                       "them in %1. They have not been loaded: to use them, end Quillet and "
                       "copy %2 over \"%3\".")
            .arg(quoted.join(QLatin1String(", ")),
                 unsaved_.size() == 1 ? QStringLiteral("that file")
                                      : QStringLiteral("the last of these files, the newest,"),
                 store_.FilePath()),
        Dialogs::Icon::Stop, Dialogs::Buttons::Ok);
    unsaved_.clear();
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
    ReportUnsavedCopies();
    // Tell the user once per run of failures, not at every command. An exit under way has a
    // question of its own, and a signal's end has nobody to tell.
    QObject::connect(
        &store_, &SettingsStore::commitFailed, main_.get(), [this](const QString& why) {
            if (main_->IsExiting() || endingOnSignal_) {
                return;
            }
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
    commands_->notes().mnuNew_Click();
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

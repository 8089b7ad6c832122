// Delete All on a bar of 999 notes (a third locked, a third with reminders): wall time from the
// confirmation to the store's commit on disk. Then the CPU time the program uses while the
// password prompt waits for ten seconds with nothing happening.
#include "bar/main.h"
#include "editing/deletecommands.h"
#include "editing/passwordgate.h"
#include "editing/passwordprompt.h"
#include "platform/datetime.h"
#include "platform/fakes/fakeclock.h"
#include "platform/fakes/fakestacking.h"
#include "platform/fakes/fixedscreen.h"
#include "platform/fakes/scripteddialogs.h"
#include "shared/appstate.h"
#include "store/notekeys.h"
#include "store/secrets.h"
#include "store/settingsstore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <sys/resource.h>

using namespace quillet;

namespace {

constexpr int kNotesCount = 999;

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void Seed(SettingsStore& s) {
    s.WriteValue(kTimes, NoteKey(0), QString());
    const QString lock = MakeVerifier(QStringLiteral("pw"), KdfCost::Minimal());
    int record = 1;
    for (int n = 1; n <= kNotesCount; ++n) {
        s.WriteValue(kNotes, NoteKey(n), QStringLiteral("note number %1").arg(n));
        if (n % 3 == 0) {
            s.WriteValue(kOptions, NoteKey(n), lock);
        } else if (n % 3 == 1) {
            s.WriteValue(kTimes, NoteKey(record++),
                         ReminderRecord::Make("12/24/2099", "18:30:00", NoteKey(n)));
        }
    }
    s.WriteValue(kOptions, QStringLiteral("Visible"), QStringLiteral("True"));
    s.Commit();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("Quillet v1.0.ini")));
    Seed(store);
    FakeClock clock;
    ScriptedDialogs dialogs;
    FakeStacking stacking;
    FixedScreen screen;
    DateTimeTexts dates{QLocale(QStringLiteral("en_US"))};
    Services sv{&store, &clock, &dialogs, &stacking, &screen, &dates, KdfCost::Minimal()};
    Main bar(sv);
    bar.endProcess = [] {};
    bar.Form_Load();
    PasswordGate gate(bar);
    DeleteCommands deletes(bar, gate);

    // The prompt: opened for a locked note, left alone for ten seconds, then cancelled. Once as
    // the program runs (the reminder timer ticks every 10 ms while records exist), once with
    // that timer stopped, which leaves what the wait itself costs.
    auto waitAlone = [&] {
        CurrentNote = 3;
        double cpuAtOpen = 0;
        QElapsedTimer waited;
        const auto c = QObject::connect(&gate, &PasswordGate::promptShown, [&](PasswordPrompt* p) {
            cpuAtOpen = CpuSeconds();
            waited.start();
            QTimer::singleShot(10000, Qt::PreciseTimer, p, [p] { p->cmdCan->click(); });
        });
        gate.AskNotePassword();
        QObject::disconnect(c);
        const double cpu = CpuSeconds() - cpuAtOpen;
        const double wall = double(waited.elapsed()) / 1000.0;
        std::printf("Password prompt waiting %.1f s, reminder timer %s: %.3f s CPU (user+system), "
                    "%.2f %%\n",
                    wall, bar.tmr.isActive() ? "ticking" : "stopped", cpu, 100.0 * cpu / wall);
    };
    waitAlone();
    bar.tmr.stop();
    waitAlone();

    const int commits = store.CommitCount();
    dialogs.answers = {Dialogs::Answer::Yes};
    QElapsedTimer t;
    t.start();
    deletes.mnuDelAll_Click();
    const double deleteMs = double(t.nsecsElapsed()) / 1e6;

    std::printf("Delete All, %d notes (%d locked, %d reminders): %.1f ms wall incl. commit, "
                "%d commit(s), %d panel(s) left\n",
                kNotesCount, kNotesCount / 3, (kNotesCount + 2) / 3, deleteMs,
                store.CommitCount() - commits, bar.PanelCount() - 1);
    return 0;
}

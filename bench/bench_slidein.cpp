// How the slide-in looks on a real window system: how long it takes, the longest time between two
// frames the user sees, and the processor time it costs, for a short and a full bar.
#include "bar/main.h"
#include "bar/motion.h"
#include "platform/datetime.h"
#include "platform/fakes/fakeclock.h"
#include "platform/fakes/fakestacking.h"
#include "platform/fakes/scripteddialogs.h"
#include "platform/screen.h"
#include "store/notekeys.h"
#include "store/settingsstore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

using namespace quillet;

namespace {

double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// The program's own player, with the time of every frame it renders written down.
class WatchedPlayer final : public MotionPlayer {
public:
    explicit WatchedPlayer(const QElapsedTimer& clock) : clock_(clock) {}
    void Play(Motion motion) override {
        auto render = std::move(motion.render);
        motion.render = [this, render] {
            frames.push_back(clock_.nsecsElapsed());
            render();
        };
        player_.Play(std::move(motion));
    }
    std::vector<qint64> frames;

private:
    const QElapsedTimer& clock_;
    TimedPlayer player_;
};

// Every move of the window or of the strip is a change the user sees.
class MoveWatch final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        moves += event->type() == QEvent::Move;
        return false;
    }
    int moves = 0;
};

qint64 LargestGap(const std::vector<qint64>& frames, qint64 start, qint64 end) {
    qint64 gap = 0;
    qint64 last = start;
    for (qint64 f : frames) {
        gap = std::max(gap, f - last);
        last = f;
    }
    return std::max(gap, end - last);
}

void Settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void Measure(int notes) {
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("bench.ini")));
    for (int n = 1; n <= notes; ++n) {
        store.WriteValue(kNotes, NoteKey(n), QStringLiteral("note %1").arg(n));
    }
    FakeClock clock;
    ScriptedDialogs dialogs;
    FakeStacking stacking;
    SystemScreen screen;
    DateTimeTexts dates{QLocale(QStringLiteral("en_US"))};
    Services services;
    services.store = &store;
    services.clock = &clock;
    services.dialogs = &dialogs;
    services.stacking = &stacking;
    services.screen = &screen;
    services.dates = &dates;
    Main bar(services);
    bar.endProcess = [] {};
    bar.Form_Load();
    bar.show();
    Settle(500);

    QElapsedTimer wall;
    wall.start();
    auto watched = std::make_unique<WatchedPlayer>(wall);
    WatchedPlayer* player = watched.get();
    bar.SetMotionPlayer(std::move(watched));
    MoveWatch moves;
    bar.installEventFilter(&moves);
    bar.pic_bg->installEventFilter(&moves);
    const double cpu0 = CpuSeconds();
    const qint64 start = wall.nsecsElapsed();
    bar.SlideIn(true);
    const qint64 end = wall.nsecsElapsed();
    const double cpu = CpuSeconds() - cpu0;
    bar.removeEventFilter(&moves);
    bar.pic_bg->removeEventFilter(&moves);

    const double seconds = double(end - start) / 1e9;
    std::printf("SlideIn, %3d notes: %.2f s; %zu frames (%d moves), largest gap between frames "
                "%.1f ms; CPU %.3f s (%.0f %% of one core); rests at left %d twips, strip top %d\n",
                notes, seconds, player->frames.size(), moves.moves,
                double(LargestGap(player->frames, start, end)) / 1e6, cpu, 100.0 * cpu / seconds,
                bar.WindowLeft(), bar.StripTop());
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    for (int notes : {10, 999}) {
        Measure(notes);
    }
    return 0;
}

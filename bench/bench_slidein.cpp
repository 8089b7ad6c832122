// SPDX-License-Identifier: GPL-3.0-or-later
// How the slide-in looks on a real window system: how long it takes, the longest time between two
// frames the user sees, and the processor time it costs, for a short and a full bar. Then a full
// bar papered with a photograph of 4000 x 3000 pixels: how often it is decoded, what it costs in
// memory, and how long the bar takes to repaint with it, at rest and during a slide.
#include "figure.h"

#include "bar/main.h"
#include "bar/motion.h"
#include "platform/screen.h"
#include "shared/fakes/fakeservices.h"
#include "store/notekeys.h"
#include "store/options.h"
#include "store/settingsstore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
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

// Every move of the window or of the strip is a change the user sees; every exposure of the
// window asks for a repaint.
class MoveWatch final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        moves += event->type() == QEvent::Move;
        exposes += event->type() == QEvent::Expose;
        return false;
    }
    int moves = 0;
    int exposes = 0;
};

double MegabytesOf(const char* field) {
    std::ifstream in("/proc/self/status");
    const std::string key = std::string(field) + ":";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(key, 0) == 0) {
            return std::stod(line.substr(key.size())) / 1024;
        }
    }
    return -1;
}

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

struct Slide {
    double seconds = 0;
    double largestGapMs = 0;
    double cpuSeconds = 0;
    size_t frames = 0;
    int moves = 0;
    int exposes = 0;
};

// A bar on a store of its own, shown in place and settled, ready to slide in.
struct Rig : FakeServices {
    QTemporaryDir dir;
    SettingsStore store{dir.filePath(QStringLiteral("bench.ini"))};
    SystemScreen realScreen;
    std::unique_ptr<Main> bar;

    explicit Rig(int notes, const QString& wallpaper = {}) {
        for (int n = 1; n <= notes; ++n) {
            store.WriteValue(kNotes, NoteKey(n), QStringLiteral("note %1").arg(n));
        }
        if (!wallpaper.isEmpty()) {
            WriteOption(store, Option::Wallpaper, wallpaper);
        }
        // The real screen: the figures are about how the slide looks on it.
        Services services = For(store);
        services.screen = &realScreen;
        bar = std::make_unique<Main>(services);
        bar->endProcess = [] {};
        bar->Form_Load();
        bar->show();
        Settle(500);
    }

    Slide SlideIn() {
        QElapsedTimer wall;
        wall.start();
        auto watched = std::make_unique<WatchedPlayer>(wall);
        WatchedPlayer* player = watched.get();
        bar->SetMotionPlayer(std::move(watched));
        MoveWatch watch;
        bar->installEventFilter(&watch);
        bar->pic_bg->installEventFilter(&watch);
        bar->windowHandle()->installEventFilter(&watch);
        const double cpu0 = CpuSeconds();
        const qint64 start = wall.nsecsElapsed();
        bar->SlideIn(true);
        const qint64 end = wall.nsecsElapsed();
        Slide s;
        s.cpuSeconds = CpuSeconds() - cpu0;
        bar->removeEventFilter(&watch);
        bar->pic_bg->removeEventFilter(&watch);
        bar->windowHandle()->removeEventFilter(&watch);
        s.seconds = double(end - start) / 1e9;
        s.largestGapMs = double(LargestGap(player->frames, start, end)) / 1e6;
        s.frames = player->frames.size();
        s.moves = watch.moves;
        s.exposes = watch.exposes;
        return s;
    }
};

Slide Measure(int notes) {
    Rig rig(notes);
    const Slide s = rig.SlideIn();
    std::printf("SlideIn, %3d notes: %.2f s; %zu frames (%d moves), largest gap between frames "
                "%.1f ms; CPU %.3f s (%.0f %% of one core); rests at left %d twips, strip top %d\n",
                notes, s.seconds, s.frames, s.moves, s.largestGapMs, s.cpuSeconds,
                100.0 * s.cpuSeconds / s.seconds, rig.bar->WindowLeft(), rig.bar->StripTop());
    return s;
}

// A photograph-like picture: smooth colours with grain, so that it compresses like one.
QString MakePhotograph(const QString& path) {
    QImage image(4000, 3000, QImage::Format_RGB32);
    QRandomGenerator grain(42);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int g = int(grain.bounded(24));
            line[x] = qRgb((x / 16 + g) & 0xff, (y / 12 + g) & 0xff, ((x + y) / 28 + g) & 0xff);
        }
    }
    image.save(path, "JPEG", 90);
    return path;
}

template <typename F> double MedianMs(int rounds, F&& f) {
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

void MeasureWallpaper() {
    QTemporaryDir pictures;
    const QString photo = MakePhotograph(pictures.filePath(QStringLiteral("photo.jpg")));
    constexpr int kNotes = 999;
    // The same bar without the wallpaper first: what the picture adds is the difference.
    double plainRepaint = 0;
    {
        Rig plain(kNotes);
        plainRepaint = MedianMs(20, [&] { (void)plain.bar->grab(); });
    }
    // Making the photograph took memory of its own: the peak is counted from here.
    std::ofstream("/proc/self/clear_refs") << "5";
    const double before = MegabytesOf("VmRSS");
    const double peakBefore = MegabytesOf("VmHWM");
    Rig rig(kNotes, photo);
    const double loaded = MegabytesOf("VmRSS");
    const int decodesBefore = rig.bar->Wallpapers().Decodes();
    int requests = 0;
    const double paint = MedianMs(20, [&] {
        rig.bar->Form_Paint();
        ++requests;
    });
    const double repaint = MedianMs(20, [&] { (void)rig.bar->grab(); });
    const Slide s = rig.SlideIn();
    requests += s.exposes;
    const int decodes = rig.bar->Wallpapers().Decodes() - decodesBefore;
    const double after = MegabytesOf("VmRSS");
    const double peak = MegabytesOf("VmHWM");
    std::printf("Wallpaper 4000 x 3000 JPEG, %d notes: decoded %d time(s) at load, %d more for %d "
                "repaint requests; VmRSS %.1f MB before, %.1f MB loaded, %.1f MB after the slide "
                "(peak %.1f MB, %.1f before); papering %.2f ms, repaint %.2f ms (%.2f ms without "
                "it); SlideIn %.2f s, largest gap %.1f ms, CPU %.0f %%\n",
                kNotes, decodesBefore, decodes, requests, before, loaded, after, peak, peakBefore,
                paint, repaint, plainRepaint, s.seconds, s.largestGapMs,
                100.0 * s.cpuSeconds / s.seconds);
    const double grown = std::max(after, peak) - before;
    bench::PrintFigure("wallpaper of 4000x3000 JPEG, 999 notes",
                       bench::Format("%.0f decode at the first paint, %.0f in %.0f repaint "
                                     "requests after it",
                                     decodesBefore, decodes, requests) +
                           bench::Format("; +%.1f MB resident; repaint %.1f ms", grown, repaint) +
                           bench::Format(", largest gap in a slide %.1f ms", s.largestGapMs),
                       "<= 1 decode per request; <= 8 MB; gap <= 50 ms",
                       decodesBefore <= 1 && decodes <= requests && grown <= 8 &&
                           s.largestGapMs <= 50);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const Slide few = Measure(10);
    const Slide full = Measure(999);
    bench::PrintFigure("SlideIn, 10 and 999 notes",
                       bench::Format("%.2f s and %.2f s; largest gap %.1f ms", few.seconds,
                                     full.seconds, std::max(few.largestGapMs, full.largestGapMs)),
                       "1.5-2.5 s and <= 3 s; no gap above 50 ms",
                       few.seconds >= 1.5 && few.seconds <= 2.5 && full.seconds <= 3 &&
                           std::max(few.largestGapMs, full.largestGapMs) <= 50);
    MeasureWallpaper();
    return 0;
}

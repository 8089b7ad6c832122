// SPDX-License-Identifier: GPL-3.0-or-later
// What one tick of the reminder timer costs: with a full bar (999 records) and with 100,000
// records on 20,000 different days. Ticks are timed while nothing is due, right after a change
// of the store (a new record), and in the seconds that fire a reminder; the first tick after
// start, which reads every record, is timed on its own. The program's idle CPU as a whole is
// measured by idle.sh.
#include "figure.h"

#include "bar/main.h"
#include "platform/datetime.h"
#include "reminders/remindertimer.h"
#include "shared/fakes/fakeservices.h"
#include "store/notekeys.h"
#include "store/settingsstore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace quillet;

namespace {

constexpr int kNoteCount = 999;
constexpr int kDue = 10;
const QDateTime kStart(QDate(2026, 12, 22), QTime(9, 0, 0));

struct Times {
    std::vector<double> ms;
    double Max() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
    double Median() const {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted.empty() ? 0 : sorted[sorted.size() / 2];
    }
};

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The processor time the tick took on this thread: on a machine shared with other work the
// wall time also holds the time others had the core, which is no cost of the tick. The wall
// time is kept beside it.
double longestWallMs = 0;
template <typename F> double Ms(F&& f) {
    QElapsedTimer wall;
    wall.start();
    const double before = ThreadCpuMs();
    f();
    longestWallMs = std::max(longestWallMs, double(wall.nsecsElapsed()) / 1e6);
    return ThreadCpuMs() - before;
}

struct Result {
    double first = 0;
    Times reading;
    Times idle;
    Times changed;
    Times firing;
    int shown = 0;
};

// `records` records on `days` later days at noon, and kDue more that fall due a minute apart
// from ten o'clock today, the last in key order so that a pass reads all others first.
Result Measure(int records, int days) {
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("bench.ini")));
    FakeServices fakes;
    fakes.clock.Set(kStart);
    FakeClock& clock = fakes.clock;
    const DateTimeTexts& dates = fakes.dates;
    Services s = fakes.For(store);
    for (int n = 1; n <= kNoteCount; ++n) {
        store.WriteValue(kNotes, NoteKey(n), QStringLiteral("note %1").arg(n));
    }
    const QDate today = kStart.date();
    QList<QString> dayTexts;
    for (int d = 1; d <= days; ++d) {
        dayTexts.append(dates.ShortDate(today.addDays(d)));
    }
    store.WriteValue(kTimes, NoteKey(0), QString());
    int k = 1;
    for (int n = 1; n <= records; ++n, ++k) {
        store.WriteValue(kTimes, NoteKey(k),
                         ReminderRecord::Make(dayTexts[n % days], QStringLiteral("12:00:00"),
                                              NoteKey(1 + (n - 1) % kNoteCount)));
    }
    for (int i = 0; i < kDue; ++i, ++k) {
        store.WriteValue(kTimes, NoteKey(k),
                         ReminderRecord::Make(dates.ShortDate(today),
                                              DateTimeTexts::Hhmmss(QTime(10, i, 0)),
                                              NoteKey(1 + i)));
    }
    store.Commit();

    Main bar(s);
    Result result;
    ReminderTimer timer(bar, [&](int, const QString&) { ++result.shown; });
    bar.tmr.start();
    store.Commit();
    result.first = Ms([&] { timer.tmr_Timer(); });
    // A large store is read a slice at a time, one tick each, the next coming at once.
    while (bar.tmr.interval() == 0) {
        result.reading.ms.push_back(Ms([&] { timer.tmr_Timer(); }));
    }
    // Ticks in seconds where nothing is due, as a timer that looked every second would run them.
    for (int i = 0; i < 100; ++i) {
        clock.AdvanceMs(1000);
        result.idle.ms.push_back(Ms([&] { timer.tmr_Timer(); }));
    }
    // A new record, as a save writes one, and the tick that follows it.
    for (int i = 0; i < 10; ++i) {
        const int next = store.CountKeys(kTimes).value_or(1);
        store.WriteValue(
            kTimes, NoteKey(next),
            ReminderRecord::Make(dayTexts[i], QStringLiteral("18:00:00"), NoteKey(100 + i)));
        clock.AdvanceMs(1000);
        // The commit is the store's cost, not the tick's: it is measured by bench_store.
        store.Commit();
        result.changed.ms.push_back(Ms([&] { timer.tmr_Timer(); }));
    }
    // The seconds that fire the ten, and the look again that follows each removal.
    for (int i = 0; i < kDue; ++i) {
        clock.Set(QDateTime(today, QTime(10, i, 0, 1)));
        store.Commit();
        result.firing.ms.push_back(Ms([&] { timer.tmr_Timer(); }));
        clock.AdvanceMs(ReminderTimer::kLookAgainMs);
        store.Commit();
        result.firing.ms.push_back(Ms([&] { timer.tmr_Timer(); }));
    }
    return result;
}

void Report(const char* what, const Result& r) {
    std::printf("%s: first tick %.2f ms, then %zu more reading, longest %.2f ms; idle ticks "
                "median %.3f ms, longest %.3f ms; after a new record longest %.3f ms; firing "
                "longest %.3f ms; %d of %d shown; longest wall time %.2f ms\n",
                what, r.first, r.reading.ms.size(), r.reading.Max(), r.idle.Median(), r.idle.Max(),
                r.changed.Max(), r.firing.Max(), r.shown, kDue, longestWallMs);
    longestWallMs = 0;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Result full = Measure(kNoteCount - kDue, 300);
    Report("999 records on 300 later days", full);
    const Result large = Measure(100000, 20000);
    Report("100000 records on 20000 later days", large);
    const double longest = std::max({large.first, large.reading.Max(), large.idle.Max(),
                                     large.changed.Max(), large.firing.Max()});
    char measured[200];
    std::snprintf(measured, sizeof measured,
                  "%.2f ms processor time (reading %zu slices %.2f, idle %.3f, after a new record "
                  "%.2f, firing %.2f)",
                  longest, large.reading.ms.size() + 1, std::max(large.first, large.reading.Max()),
                  large.idle.Max(), large.changed.Max(), large.firing.Max());
    bench::PrintFigure("longest reminder tick, 100000 records on 20000 days (offscreen)", measured,
                       "<= 5 ms", longest <= 5 && large.shown == kDue);
    return 0;
}

// What one tick of the reminder timer costs with a full "Times" section: 999 records of notes
// still to come, on later days or later today. The program's idle CPU as a whole is measured by
// idle_cpu.sh.
#include "bar/main.h"
#include "platform/clock.h"
#include "reminders/remindertimer.h"
#include "shared/fakes/fakeservices.h"
#include "store/notekeys.h"
#include "store/settingsstore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace quillet;

namespace {

constexpr int kRecords = 999;

void Seed(SettingsStore& store, const DateTimeTexts& dates, const QDate& today, bool todayOnly) {
    for (int n = 1; n <= kRecords; ++n) {
        store.WriteValue(kNotes, NoteKey(n), QStringLiteral("note %1").arg(n));
        const QDate day = todayOnly ? today : today.addDays(1 + n % 300);
        const QString time = todayOnly ? QStringLiteral("23:59:59") : QStringLiteral("12:00:00");
        store.WriteValue(kTimes, NoteKey(n),
                         ReminderRecord::Make(dates.ShortDate(day), time, NoteKey(n)));
    }
    store.WriteValue(kTimes, NoteKey(0), QString());
}

template <typename F> double MicrosecondsPer(int rounds, F&& f) {
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < rounds; ++i) {
        f(i);
    }
    return double(t.nsecsElapsed()) / 1000.0 / rounds;
}

void Measure(const char* what, bool todayOnly) {
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("bench.ini")));
    SystemClock clock;
    FakeServices fakes;
    const DateTimeTexts& dates = fakes.dates;
    // The real clock: the records are due today and later, as seen from now.
    Services s = fakes.For(store);
    s.clock = &clock;
    Seed(store, dates, clock.Now().date(), todayOnly);
    Main bar(s);
    int shown = 0;
    ReminderTimer timer(bar, [&](int, const QString&) { ++shown; });
    bar.tmr.start();

    // A tick is a full pass over every record; the timer runs one a second.
    const double tick = MicrosecondsPer(2000, [&](int) { timer.tmr_Timer(); });
    const double parse = MicrosecondsPer(20000, [&](int i) {
        (void)dates.ParseDate(QStringLiteral("%1/%2/2027").arg(1 + i % 12).arg(1 + i % 28));
    });
    std::printf("%s: tick %.1f us (%.3f %% of a core at one tick a second), ParseDate %.2f us, "
                "%d shown\n",
                what, tick, tick / 1e4, parse, shown);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Measure("999 records on later days", false);
    Measure("999 records later today", true);
    return 0;
}

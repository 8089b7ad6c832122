// SPDX-License-Identifier: GPL-3.0-or-later
// What the real binary costs while its password prompt waits for the user: a full store (999
// notes, the first locked, reminders on later days for the others), a click on the locked panel,
// then ten seconds of nothing. Processor time is read from /proc/PID/stat.
#include "figure.h"
#include "xharness.h"

#include "platform/datetime.h"
#include "store/notekeys.h"
#include "store/options.h"
#include "store/secrets.h"
#include "store/settingsstore.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>

#include <cstdio>
#include <thread>

using namespace bench;
using namespace std::chrono_literals;

namespace {

constexpr int kNotes = 999;
constexpr int kWaitSeconds = 10;

void SeedStore(const Profile& profile) {
    const quillet::DateTimeTexts dates{QLocale(QStringLiteral("en_US"))};
    const QString path = QString::fromStdString(profile.StorePath());
    QFile::remove(path);
    quillet::SettingsStore store(path);
    const QString password = QStringLiteral("sesame");
    store.WriteValue(quillet::kOptions, quillet::NoteKey(1),
                     quillet::MakeVerifier(password).value_or(QString()));
    store.WriteValue(
        quillet::kNotes, quillet::NoteKey(1),
        quillet::SealText(password, QStringLiteral("The safe code is 4711")).value_or(QString()));
    store.WriteValue(quillet::kTimes, quillet::NoteKey(0), QString());
    const QDate today = QDate::currentDate();
    for (int n = 2; n <= kNotes; ++n) {
        store.WriteValue(quillet::kNotes, quillet::NoteKey(n),
                         QStringLiteral("Note number %1 with some text").arg(n));
        store.WriteValue(quillet::kTimes, quillet::NoteKey(n - 1),
                         quillet::ReminderRecord::Make(dates.ShortDate(today.addDays(1 + n % 300)),
                                                       QStringLiteral("12:00:00"),
                                                       quillet::NoteKey(n)));
    }
    quillet::WriteOptionSwitch(store, quillet::Option::Visible, true);
    quillet::WriteOptionSwitch(store, quillet::Option::Descend, false);
    store.Commit();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s QUILLET\n", argv[0]);
        return 2;
    }
    XWatch x;
    Profile profile;
    SeedStore(profile);
    x.Drain();
    const pid_t pid = Spawn(argv[1], {}, profile.Environment({"LC_ALL=en_US.UTF-8"}));
    const auto bar = x.NextMapped(10s);
    // The bar places itself again up to a second after it shows.
    std::this_thread::sleep_for(2s);
    const auto at = bar ? x.ToScreen(bar->client, 0, 0) : std::nullopt;
    if (!at) {
        std::fprintf(stderr, "the bar did not show\n");
        Kill(pid);
        return 1;
    }
    // The locked panel is found by its red: where the strip starts depends on the arrows the
    // bar shows for a long strip, and on a busy machine the bar may still be settling at the
    // first click, so it is looked for again before each of a few clicks.
    std::optional<XWatch::Mapped> prompt;
    std::optional<XWatch::Mapped> shown = bar;
    for (int click = 0; click < 4 && !prompt; ++click) {
        std::optional<int> red;
        for (int y = 0; y < 200 && !red; ++y) {
            const uint32_t p = x.Pixel(shown->client, 25, y).value_or(0);
            if (((p >> 16) & 0xff) > 0xc0 && ((p >> 8) & 0xff) < 0x40 && (p & 0xff) < 0x40) {
                red = y;
            }
        }
        const auto where = x.ToScreen(shown->client, 25, red.value_or(20) + 8);
        if (!where) {
            break;
        }
        RunTool({"xdotool", "mousemove", std::to_string(where->first),
                 std::to_string(where->second), "click", "1"});
        while ((prompt = x.NextMapped(5s)) && x.Title(prompt->client) != "Password") {
            // The window manager may map the bar again as it settles: the clicks go there.
            if (x.Title(prompt->client) == "Notes") {
                shown = prompt;
            }
        }
    }
    if (!prompt) {
        std::fprintf(stderr, "no password prompt after a click on the locked panel\n");
        Kill(pid);
        return 1;
    }
    std::this_thread::sleep_for(500ms);
    const double before = CpuSeconds(pid);
    const auto start = SteadyClock::now();
    std::this_thread::sleep_for(std::chrono::seconds(kWaitSeconds));
    const double cpu = CpuSeconds(pid) - before;
    const double wall = std::chrono::duration<double>(SteadyClock::now() - start).count();
    const bool stillOpen = x.Pixel(prompt->client, 1, 1).has_value();
    Kill(pid);
    if (!stillOpen) {
        std::fprintf(stderr, "the prompt closed while it waited\n");
        return 1;
    }
    const double share = 100 * cpu / wall;
    std::printf("\npassword prompt waiting %.1f s: %.3f s CPU (user+system)\n", wall, cpu);
    PrintFigure("CPU while the password prompt waits, 10 s (999 notes)",
                Format("%.2f %% of one core", share), "<= 1 %", share <= 1);
    return 0;
}

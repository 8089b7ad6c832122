// SPDX-License-Identifier: GPL-3.0-or-later
// How late a reminder pops up: the real binary runs on a full store (999 notes, 989 reminders on
// later days, or as many records on as many days as the command line says) and ten reminders
// fall due two seconds apart. For each, the time from the start of its second to its window
// being mapped on the screen.
//   bench_reminder_latency QUILLET [RECORDS DAYS]
#include "figure.h"
#include "xharness.h"

#include "platform/datetime.h"
#include "store/notekeys.h"
#include "store/options.h"
#include "store/settingsstore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <thread>

using namespace bench;
using namespace std::chrono_literals;

namespace {

constexpr int kNotes = 999;
constexpr int kDue = 10;
constexpr int kApartSeconds = 2;
constexpr int kLeadSeconds = 4; // the bar starts and settles before the first one

// Notes 1 to kNotes; the records of the notes that fall due come last, so every tick that fires
// one has read all the others first. `records` wait on `days` later days.
void SeedStore(const Profile& profile, const QDateTime& first, int records, int days) {
    const quillet::DateTimeTexts dates{QLocale(QStringLiteral("en_US"))};
    const QString path = QString::fromStdString(profile.StorePath());
    QFile::remove(path);
    quillet::SettingsStore store(path);
    store.WriteValue(quillet::kTimes, quillet::NoteKey(0), QString());
    const QDate today = first.date();
    QList<QString> dayTexts;
    for (int d = 1; d <= days; ++d) {
        dayTexts.append(dates.ShortDate(today.addDays(d)));
    }
    int record = 1;
    for (int i = 0; i < records; ++i, ++record) {
        const int n = kDue + 1 + i % (kNotes - kDue);
        store.WriteValue(quillet::kTimes, quillet::NoteKey(record),
                         quillet::ReminderRecord::Make(
                             dayTexts[n % days], QStringLiteral("12:00:00"), quillet::NoteKey(n)));
    }
    for (int i = 0; i < kDue; ++i, ++record) {
        const QDateTime due = first.addSecs(i * kApartSeconds);
        store.WriteValue(quillet::kTimes, quillet::NoteKey(record),
                         quillet::ReminderRecord::Make(dates.ShortDate(due.date()),
                                                       quillet::DateTimeTexts::Hhmmss(due.time()),
                                                       quillet::NoteKey(i + 1)));
    }
    for (int n = 1; n <= kNotes; ++n) {
        store.WriteValue(quillet::kNotes, quillet::NoteKey(n),
                         QStringLiteral("Note number %1 with some text").arg(n));
    }
    quillet::WriteOptionSwitch(store, quillet::Option::Visible, true);
    quillet::WriteOptionSwitch(store, quillet::Option::Descend, false);
    store.Commit();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s QUILLET [RECORDS DAYS]\n", argv[0]);
        return 2;
    }
    const int records = argc == 4 ? std::atoi(argv[2]) : kNotes - kDue;
    const int days = argc == 4 ? std::atoi(argv[3]) : 300;
    XWatch x;
    Profile profile;
    const QDateTime now = QDateTime::currentDateTime();
    // A large store takes a few seconds more to write and to start on.
    const int lead = kLeadSeconds + (records > 10000 ? 4 : 0);
    const QDateTime first =
        QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()))
            .addSecs(lead);
    SeedStore(profile, first, records, days);
    x.Drain();
    const pid_t pid = Spawn(argv[1], {}, profile.Environment({"LC_ALL=en_US.UTF-8"}));
    if (!x.NextMapped(10s)) {
        std::fprintf(stderr, "the bar did not show\n");
        Kill(pid);
        return 1;
    }
    std::vector<double> late;
    while (int(late.size()) < kDue) {
        const auto mapped = x.NextMapped(std::chrono::seconds(lead + 2 * kApartSeconds));
        if (!mapped) {
            std::fprintf(stderr, "reminder %zu did not show\n", late.size() + 1);
            Kill(pid);
            return 1;
        }
        if (x.Title(mapped->client) != "Note") {
            continue;
        }
        const QDateTime due = first.addSecs(qint64(late.size()) * kApartSeconds);
        const auto dueAt =
            WallClock::time_point(std::chrono::milliseconds(due.toMSecsSinceEpoch()));
        late.push_back(std::chrono::duration<double, std::milli>(mapped->wallAt - dueAt).count());
    }
    Kill(pid);
    std::printf("\nreminder latency, due second's start to window mapped (ms):");
    for (double ms : late) {
        std::printf(" %.1f", ms);
    }
    std::printf("\n");
    const double median = Median(late);
    const double worst = Max(late);
    const std::string figure =
        argc == 4 ? Format("reminder latency (10 reminders, 999 notes, %.0f records on %.0f days)",
                           records, days)
                  : std::string("reminder latency (10 reminders, 999 notes)");
    PrintFigure(figure, Format("median %.1f ms, worst %.1f ms", median, worst),
                "<= 50 ms median, <= 150 ms worst", median <= 50 && worst <= 150);
    return 0;
}

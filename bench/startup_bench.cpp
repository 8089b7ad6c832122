// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of the real binary as the user sees it: from exec until the first top-level window is
// mapped, and until it is painted (a pixel of what it draws shows on the screen), for a bare Qt
// window and for the bar with an empty store and with 999 notes and 999 reminder records. The
// programs take turns, each with a fresh store, so a noisy moment hurts them alike; the table
// shows medians, and each ratio is the median of the ratios of one round's runs, which the
// machine's slower and faster spells cannot tilt. Then the memory the bar holds once started.
#include "figure.h"
#include "xharness.h"

#include "store/notekeys.h"
#include "store/settingsstore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <thread>

using namespace bench;
using namespace std::chrono_literals;

namespace {

struct Sample {
    double mappedMs = 0;
    double paintedMs = 0;
    double rssMb = 0;
    double anonMb = 0;
};

struct Row {
    const char* name;
    std::string program;
    int notes;
    // A point of the client area that shows what the program paints: for the bar, its tile on
    // the client picture beside the strip.
    int probeX;
    int probeY;
    uint32_t painted = 0; // the colour there once painted, learnt by a first run
    std::vector<Sample> samples;

    std::vector<double> Of(double Sample::*field) const {
        std::vector<double> v;
        for (const Sample& s : samples) {
            v.push_back(s.*field);
        }
        return v;
    }
};

// Lines of words with CR LF between them, kTextBytes long.
constexpr int kTextBytes = 10 * 1000 * 1000;
QString LongText() {
    const QString line =
        QStringLiteral("A line of a long note, with words and numbers 0123456789\r\n");
    QString text;
    text.reserve(kTextBytes + line.size());
    while (text.size() < kTextBytes) {
        text += line;
    }
    text.truncate(kTextBytes);
    return text;
}

// `notes` of -1: one note of kTextBytes.
void SeedStore(const Profile& profile, int notes) {
    const QString path = QString::fromStdString(profile.StorePath());
    // Every start finds only what its row put there: a journal, a lock or a copy the last row's
    // killed program left would make the next start another one (a stale journal is kept aside
    // and told about, which is no empty start).
    const QDir folder = QFileInfo(path).dir();
    for (const QFileInfo& e : folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                   QDir::NoDotAndDotDot)) {
        if (e.isDir() && !e.isSymLink()) {
            QDir(e.filePath()).removeRecursively();
        } else {
            QFile::remove(e.filePath());
        }
    }
    if (notes == 0) {
        return;
    }
    {
        quillet::SettingsStore store(path);
        store.WriteValue(quillet::kTimes, quillet::NoteKey(0), QString());
        if (notes < 0) {
            store.WriteValue(quillet::kNotes, quillet::NoteKey(1), LongText());
        }
        for (int n = 1; n <= notes; ++n) {
            store.WriteValue(quillet::kNotes, quillet::NoteKey(n),
                             QStringLiteral("Note number %1 with some text").arg(n));
            store.WriteValue(quillet::kTimes, quillet::NoteKey(n),
                             QStringLiteral("12/24/2099 18:30:00, %1").arg(quillet::NoteKey(n)));
        }
        // No Option::Visible: the bar shows in place at once, so the figure is start-up, not
        // animation.
        store.Commit();
    }
    // A user's store was written well before the start that reads it. One written a moment
    // before would be read again at the first commit, to tell a write in the same tick of the
    // file system's clock.
    QFile file(path);
    if (file.open(QIODevice::ReadWrite)) {
        file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                         QFileDevice::FileModificationTime);
    }
}

// The median over the rounds of row a's time against row b's in the same round.
double RatioOf(const Row& a, const Row& b) {
    std::vector<double> ratios;
    for (size_t i = 0; i < a.samples.size() && i < b.samples.size(); ++i) {
        ratios.push_back(a.samples[i].paintedMs / b.samples[i].paintedMs);
    }
    return Median(ratios);
}

double MsSince(SteadyClock::time_point start, SteadyClock::time_point end) {
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// One start. With `learn`, waits a second and notes the colour at the probe as painted.
std::optional<Sample> RunOnce(XWatch& x, Row& row, const Profile& profile, bool learn) {
    SeedStore(profile, row.notes);
    x.Drain();
    const auto start = SteadyClock::now();
    const pid_t pid = Spawn(row.program, {}, profile.Environment());
    const auto mapped = x.NextMapped(10s);
    std::optional<Sample> s;
    if (mapped) {
        s = Sample{MsSince(start, mapped->at), 0, 0, 0};
        if (learn) {
            const auto before = x.Pixel(mapped->client, row.probeX, row.probeY);
            std::this_thread::sleep_for(1s);
            row.painted = x.Pixel(mapped->client, row.probeX, row.probeY).value_or(0);
            if (before == row.painted) {
                std::fprintf(stderr, "%s: the probe shows the same colour before painting\n",
                             row.name);
                s.reset();
            }
        } else if (const auto painted =
                       x.WaitPixel(mapped->client, row.probeX, row.probeY, row.painted, 10s)) {
            s->paintedMs = MsSince(start, *painted);
        } else {
            s.reset();
        }
    }
    if (s) {
        std::this_thread::sleep_for(300ms);
        s->rssMb = double(StatusKb(pid, "VmRSS")) / 1024;
        s->anonMb = double(StatusKb(pid, "RssAnon")) / 1024;
    }
    Kill(pid);
    return s;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s QUILLET BARE_WINDOW [RUNS]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 3 ? std::atoi(argv[3]) : 21;
    XWatch x;
    Profile profile;
    std::vector<Row> rows = {{"bare Qt window", argv[2], 0, 26, 350, 0, {}},
                             {"bar, empty store", argv[1], 0, 53, 10, 0, {}},
                             {"bar, 999 notes + 999 reminders", argv[1], 999, 53, 10, 0, {}},
                             {"bar, one 10 MB note", argv[1], -1, 53, 10, 0, {}}};
    for (Row& r : rows) {
        if (!RunOnce(x, r, profile, true)) {
            std::fprintf(stderr, "%s: no window was mapped and painted\n", r.name);
            return 1;
        }
    }
    for (int i = 0; i < runs; ++i) {
        for (Row& r : rows) {
            if (auto s = RunOnce(x, r, profile, false)) {
                r.samples.push_back(*s);
            } else {
                std::fprintf(stderr, "%s: not painted within 10 s\n", r.name);
                return 1;
            }
        }
    }

    std::printf("\n%-32s %10s %10s %10s %9s   (medians of %d runs)\n", "start-up", "mapped ms",
                "painted ms", "VmRSS MB", "anon MB", runs);
    for (const Row& r : rows) {
        std::printf("%-32s %10.1f %10.1f %10.1f %9.1f\n", r.name, Median(r.Of(&Sample::mappedMs)),
                    Median(r.Of(&Sample::paintedMs)), Median(r.Of(&Sample::rssMb)),
                    Median(r.Of(&Sample::anonMb)));
    }
    const double bare = Median(rows[0].Of(&Sample::paintedMs));
    const double empty = Median(rows[1].Of(&Sample::paintedMs));
    const double full = Median(rows[2].Of(&Sample::paintedMs));
    const double large = Median(rows[3].Of(&Sample::paintedMs));
    const double emptyRatio = RatioOf(rows[1], rows[0]);
    const double fullRatio = RatioOf(rows[2], rows[1]);
    const double largeRatio = RatioOf(rows[3], rows[1]);
    PrintFigure("start-up to the bar mapped and painted, empty store",
                Format("%.1f ms, %.2fx a bare Qt window (%.1f ms)", empty, emptyRatio, bare),
                "<= 1.5x the bare window", emptyRatio <= 1.5);
    PrintFigure("the same, 999 notes + 999 reminder records",
                Format("%.1f ms, %.2fx the empty start", full, fullRatio),
                "<= 1.2x the empty start", fullRatio <= 1.2);
    PrintFigure("the same, one note of 10 MB",
                Format("%.1f ms, %.2fx the empty start", large, largeRatio),
                "<= 2x the empty start", largeRatio <= 2);
    const double rss = Median(rows[2].Of(&Sample::rssMb));
    const double anon = Median(rows[2].Of(&Sample::anonMb));
    PrintFigure("resident memory after start, 999 notes",
                Format("VmRSS %.1f MB, RssAnon %.1f MB", rss, anon), "<= 40 MB, <= 12 MB anonymous",
                rss <= 40 && anon <= 12);
    // Anonymous memory per byte of note text: the 10 MB note's start against the empty one.
    const double emptyAnon = Median(rows[1].Of(&Sample::anonMb));
    const double largeAnon = Median(rows[3].Of(&Sample::anonMb));
    const double perByte = (largeAnon - emptyAnon) * 1024 * 1024 / kTextBytes;
    PrintFigure(
        "anonymous memory per byte of note text after start, 10 MB note",
        Format("%.2f bytes (RssAnon %.1f MB, empty %.1f MB)", perByte, largeAnon, emptyAnon),
        "<= 2.5 bytes", perByte <= 2.5);
    return 0;
}

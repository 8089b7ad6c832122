// SPDX-License-Identifier: GPL-3.0-or-later
// Large stores: one note of 10 MB beside a few short ones, and 999 notes of 10 kB each. For each,
// the time to serialise the store, the wall time of a save, a Delete and the minute counter's
// tick up to their commit on disk (offscreen, with the commands wired as the program wires them),
// the bytes an idle hour writes, the memory a whole-file commit needs for a moment, and the time
// and memory it takes to open the largest note in the editor.
#include "figure.h"

#include "app/commands.h"
#include "bar/main.h"
#include "desktop/aboutbox.h"
#include "desktop/usagestatistics.h"
#include "editing/notetextbox.h"
#include "editing/textform.h"
#include "platform/fakes/fixeduptime.h"
#include "platform/fakes/recordinglinks.h"
#include "shared/appstate.h"
#include "shared/fakes/fakeservices.h"
#include "store/inifile.h"
#include "store/notekeys.h"
#include "store/options.h"
#include "store/settingsstore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace quillet;

namespace {

constexpr int kRounds = 7;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <typename F> double Ms(F&& f) {
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

// A field of /proc/self/status in kB.
long StatusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string want = std::string(field) + ":";
    while (std::getline(in, line)) {
        if (line.rfind(want, 0) == 0) {
            return std::stol(line.substr(want.size()));
        }
    }
    return -1;
}

// Bytes this process has handed to write() so far.
long long WrittenBytes() {
    std::ifstream in("/proc/self/io");
    std::string key;
    long long value = 0;
    while (in >> key >> value) {
        if (key == "wchar:") {
            return value;
        }
    }
    return -1;
}

// Forgets the peak resident size, so VmHWM tells the peak from now on.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Text like a user's: lines of words, CR LF between them, now and then a letter beyond ASCII.
QString NoteText(qsizetype bytes, int seed) {
    QString line =
        QStringLiteral("Line %1 of a long note, with words and numbers; café ").arg(seed);
    QString text;
    text.reserve(bytes + line.size() + 2);
    while (text.size() < bytes) {
        text += line;
        text += QLatin1String("\r\n");
    }
    text.truncate(bytes);
    return text;
}

struct Shape {
    const char* name;
    int notes;
    qsizetype noteBytes;
    // The note that gets saved and deleted: a short plain one, far from the end.
    int plain;
    // The bigger budget for the 10 MB store, the smaller for 999 x 10 kB.
    double commitBudgetMs;
};

void Seed(SettingsStore& s, const Shape& shape) {
    s.WriteValue(kTimes, NoteKey(0), QString());
    for (int n = 1; n <= shape.notes; ++n) {
        const bool big = shape.notes < 100 ? n == 1 : true;
        s.WriteValue(kNotes, NoteKey(n),
                     big ? NoteText(shape.noteBytes, n) : QStringLiteral("short note %1").arg(n));
    }
    WriteOptionSwitch(s, Option::Visible, true);
    WriteOptionNumber(s, Option::MinutesUsed, 1000);
    s.Commit();
}

struct Rig : FakeServices {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Quillet v1.0.ini"));
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<Main> bar;
    std::unique_ptr<Commands> commands;
    FixedUptime uptime;
    RecordingLinks links;
    std::unique_ptr<AboutBox> about;
    std::unique_ptr<UsageStatistics> statistics;

    explicit Rig(const Shape& shape) {
        {
            SettingsStore seed(path);
            Seed(seed, shape);
        }
        store = std::make_unique<SettingsStore>(path);
        bar = std::make_unique<Main>(For(*store));
        bar->endProcess = [] {};
        bar->Form_Load();
        bar->tmr.stop();
        bar->stat_tmr.stop();
        store->Commit();
        commands = std::make_unique<Commands>(*bar, Commands::Reminders::Off);
        about = std::make_unique<AboutBox>(bar->services(), links);
        statistics = std::make_unique<UsageStatistics>(*bar, uptime, *about);
    }
    ~Rig() {
        statistics.reset();
        about.reset();
        commands.reset();
        bar.reset();
        store.reset();
    }
    qint64 FileBytes() const { return QFileInfo(path).size(); }
};

// Figures for the table; without, only the details (a build that differs from the program).
bool figures = true;

void Measure(const Shape& shape) {
    Rig rig(shape);
    SettingsStore& store = *rig.store;
    const qint64 fileBytes = rig.FileBytes();

    // The serialiser alone, on what the file holds.
    QFile file(rig.path);
    file.open(QIODevice::ReadOnly);
    const IniData data = *IniFile::Parse(file.readAll());
    file.close();
    std::vector<double> serialise;
    for (int i = 0; i < kRounds; ++i) {
        serialise.push_back(Ms([&] { (void)IniFile::Serialize(data); }));
    }

    std::vector<double> saves;
    for (int round = 0; round < kRounds; ++round) {
        CurrentNote = qint16(shape.plain);
        rig.commands->readEdit().mnuEdit_Click();
        TextForm* editor = rig.commands->notes().OpenEditor();
        editor->txt->SetText(QStringLiteral("changed in round %1").arg(round));
        saves.push_back(Ms([&] {
            editor->cmdOk->click();
            store.Commit();
        }));
        QCoreApplication::processEvents();
    }
    std::vector<double> minutes;
    for (int round = 0; round < kRounds; ++round) {
        minutes.push_back(Ms([&] {
            rig.statistics->stat_tmr_Timer();
            store.Commit();
        }));
    }
    std::vector<double> deletes;
    for (int round = 0; round < kRounds; ++round) {
        CurrentNote = qint16(shape.plain + round);
        const int commits = store.CommitCount();
        deletes.push_back(Ms([&] { rig.commands->deletes().mnuDelete_Click(); }));
        if (store.CommitCount() != commits + 1) {
            std::fprintf(stderr, "Delete did not commit once\n");
            std::exit(1);
        }
    }

    // An idle hour: sixty minute ticks and nothing else.
    const long long before = WrittenBytes();
    for (int minute = 0; minute < 60; ++minute) {
        rig.statistics->stat_tmr_Timer();
        store.Commit();
    }
    const double hourMb = double(WrittenBytes() - before) / 1e6;

    // The largest moment of a commit of the whole file: what the exit does.
    store.WriteValue(kNotes, NoteKey(shape.plain), QStringLiteral("before the whole commit"));
    const long steadyKb = StatusKb("VmRSS");
    ResetPeak();
    const double wholeMs = Ms([&] { store.CommitWhole(); });
    const double peakMb = double(StatusKb("VmHWM") - steadyKb) / 1024;
    const double fileMb = double(fileBytes) / (1024 * 1024);

    // The largest note in the editor, read as the Read command shows it.
    QCoreApplication::processEvents();
    const long anonBefore = StatusKb("RssAnon");
    CurrentNote = 1;
    const double openMs = Ms([&] {
        rig.commands->readEdit().mnuRead_Click();
        QCoreApplication::processEvents();
    });
    const double openMb = double(StatusKb("RssAnon") - anonBefore) / 1024;
    TextForm* reader = rig.commands->notes().OpenEditor();
    if (!reader || reader->txt->Text().size() < shape.noteBytes) {
        std::fprintf(stderr, "the note did not open whole\n");
        std::exit(1);
    }

    const double ser = Median(serialise);
    const double save = Median(saves);
    const double del = Median(deletes);
    const double minute = Median(minutes);
    std::printf("\n%s (file %.1f MB): serialise %.1f ms, save %.1f ms, Delete %.1f ms, minute "
                "%.1f ms (medians of %d), idle hour %.3f MB written, whole commit %.1f ms, its "
                "peak +%.1f MB, editor open %.0f ms +%.1f MB\n",
                shape.name, fileMb, ser, save, del, minute, kRounds, hourMb, wholeMs, peakMb,
                openMs, openMb);
    if (!figures) {
        return;
    }
    const std::string what = shape.name;
    const double budget = shape.commitBudgetMs;
    if (shape.notes < 100) {
        bench::PrintFigure("serialising the store, " + what, bench::Format("%.1f ms", ser),
                           "<= 15 ms", ser <= 15);
    }
    bench::PrintFigure("save; Delete; the minute's commit, " + what,
                       bench::Format("%.1f ms; %.1f ms; %.1f ms", save, del, minute),
                       bench::Format("<= %.0f ms each", budget),
                       save <= budget && del <= budget && minute <= budget);
    if (shape.notes < 100) {
        bench::PrintFigure("bytes written in an idle hour, " + what,
                           bench::Format("%.3f MB", hourMb), "<= 1 MB", hourMb <= 1);
        bench::PrintFigure("peak above steady of a whole-file commit, " + what,
                           bench::Format("+%.1f MB, %.2fx the file", peakMb, peakMb / fileMb),
                           "<= 1.2x the file", peakMb <= 1.2 * fileMb);
        bench::PrintFigure("the 10 MB note opened in the editor",
                           bench::Format("%.0f ms, +%.1f MB", openMs, openMb), "<= 150 ms",
                           openMs <= 150);
    }
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    figures = !(argc > 1 && std::string(argv[1]) == "--details");
    Measure({"one 10 MB note", 20, qsizetype(10) * 1000 * 1000, 5, 50});
    Measure({"999 x 10 kB", 999, 10 * 1000, 500, 40});
    return 0;
}

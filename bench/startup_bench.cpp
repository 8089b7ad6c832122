// Time from exec to the program's first top-level window being mapped, for a bare Qt window and
// for the bar with an empty store and with 999 notes and 999 reminder records. Each program is
// started ten or more times with a fresh profile; the table shows medians.
#include "store/notekeys.h"
#include "store/settingsstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Sample {
    double mappedMs = 0;
    long rssKb = 0;
    long anonKb = 0;
};

long StatusField(pid_t pid, const char* field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) == 0) {
            return std::stol(line.substr(key.size()));
        }
    }
    return -1;
}

// Starts `program` with XDG folders in `profile` and waits for a window to be mapped on the
// root window (the window manager's frame), then waits a little for painting and reads memory.
Sample RunOnce(xcb_connection_t* c, xcb_window_t root, const std::string& program,
               const std::string& profile) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string s = *e;
        if (s.rfind("XDG_CONFIG_HOME=", 0) != 0 && s.rfind("XDG_RUNTIME_DIR=", 0) != 0) {
            env.push_back(s);
        }
    }
    env.push_back("XDG_CONFIG_HOME=" + profile + "/config");
    env.push_back("XDG_RUNTIME_DIR=" + profile + "/runtime");
    std::vector<char*> envp;
    for (auto& s : env) {
        envp.push_back(s.data());
    }
    envp.push_back(nullptr);
    std::string prog = program;
    char* argv[] = {prog.data(), nullptr};

    // Drain old events, then listen for maps of top-level windows.
    while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
        free(e);
    }
    pid_t pid = 0;
    const auto start = Clock::now();
    if (posix_spawn(&pid, prog.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
        std::perror("spawn");
        std::exit(1);
    }
    Sample s;
    for (;;) {
        xcb_generic_event_t* e = xcb_wait_for_event(c);
        if (!e) {
            std::fprintf(stderr, "X connection lost\n");
            std::exit(1);
        }
        const bool mapped = (e->response_type & 0x7f) == XCB_MAP_NOTIFY;
        free(e);
        if (mapped) {
            break;
        }
    }
    s.mappedMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    usleep(300 * 1000);
    s.rssKb = StatusField(pid, "VmRSS");
    s.anonKb = StatusField(pid, "RssAnon");
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    (void)root;
    return s;
}

void SeedStore(const std::string& profile, int notes) {
    const QString dir = QString::fromStdString(profile) + QStringLiteral("/config/Quillet");
    QDir().mkpath(dir);
    const QString runtime = QString::fromStdString(profile) + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::remove(dir + QStringLiteral("/Quillet v1.0.ini"));
    if (notes == 0) {
        return;
    }
    quillet::SettingsStore store(dir + QStringLiteral("/Quillet v1.0.ini"));
    store.WriteValue(QStringLiteral("Times"), quillet::NoteKey(0), QString());
    for (int n = 1; n <= notes; ++n) {
        store.WriteValue(QStringLiteral("Notes"), quillet::NoteKey(n),
                         QStringLiteral("Note number %1 with some text").arg(n));
        store.WriteValue(QStringLiteral("Times"), quillet::NoteKey(n),
                         QStringLiteral("12/24/2099 18:30:00, %1").arg(quillet::NoteKey(n)));
    }
    // No "Visible": the bar shows in place at once, so the figure is start-up, not animation.
    store.Commit();
}

struct Row {
    const char* name;
    std::string program;
    int notes;
    std::vector<Sample> samples;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s QUILLET BARE_WINDOW [RUNS]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 3 ? std::atoi(argv[3]) : 11;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    QTemporaryDir tmp;
    const std::string profile = tmp.path().toStdString();
    std::vector<Row> rows = {{"bare Qt window", argv[2], 0, {}},
                             {"bar, empty store", argv[1], 0, {}},
                             {"bar, 999 notes + 999 reminders", argv[1], 999, {}}};
    // Interleave the programs so a noisy moment hurts all of them alike.
    for (int i = 0; i < runs; ++i) {
        for (Row& r : rows) {
            SeedStore(profile, r.notes);
            r.samples.push_back(RunOnce(c, root, r.program, profile));
        }
    }
    std::printf("\n%-34s %12s %10s %10s %9s\n", "start-up to the window mapped", "median ms",
                "ratio", "VmRSS MB", "anon MB");
    const double bare = Median([&] {
        std::vector<double> v;
        for (auto& s : rows[0].samples) v.push_back(s.mappedMs);
        return v;
    }());
    double empty = 0;
    for (Row& r : rows) {
        std::vector<double> ms, rss, anon;
        for (auto& s : r.samples) {
            ms.push_back(s.mappedMs);
            rss.push_back(s.rssKb / 1024.0);
            anon.push_back(s.anonKb / 1024.0);
        }
        const double m = Median(ms);
        if (r.notes == 0 && &r != &rows[0]) {
            empty = m;
        }
        std::printf("%-34s %12.1f %10s %10.1f %9.1f\n", r.name, m,
                    (&r == &rows[0]) ? "1.00"
                                     : (std::to_string(m / bare).substr(0, 4) + "x bare").c_str(),
                    Median(rss), Median(anon));
    }
    std::printf("999 notes / empty store: %.2fx (runs per row: %d)\n",
                Median([&] {
                    std::vector<double> v;
                    for (auto& s : rows[2].samples) v.push_back(s.mappedMs);
                    return v;
                }()) / empty,
                runs);
    xcb_disconnect(c);
    return 0;
}

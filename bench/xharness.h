// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the benchmarks of the real binary share: a private home for each run, starting and
// stopping the program, reading its processor time and memory, and watching the X server for
// its windows being mapped and painted.
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace bench {

using SteadyClock = std::chrono::steady_clock;
using WallClock = std::chrono::system_clock;

double Median(std::vector<double> values);
double Max(const std::vector<double>& values);

// A private per-user home: config and runtime folders in a temporary folder.
class Profile {
public:
    Profile();
    ~Profile();
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    // The program's store file; the folder exists.
    std::string StorePath() const;
    // The environment of a program run in this home, with `extra` ("NAME=value") added.
    std::vector<std::string> Environment(const std::vector<std::string>& extra = {}) const;

private:
    std::string root_;
    std::string runtime_;
};

// Starts `program` with `env`; exits the benchmark when that fails.
pid_t Spawn(const std::string& program, const std::vector<std::string>& args,
            const std::vector<std::string>& env);
// Runs a helper (found in PATH) to its end; true when it succeeded.
bool RunTool(const std::vector<std::string>& argv);
void Kill(pid_t pid);
// A field of /proc/PID/status in kB ("VmRSS", "RssAnon"); -1 when missing.
long StatusKb(pid_t pid, const char* field);
// Processor time (user plus system) all threads of the process have used so far, in seconds.
double CpuSeconds(pid_t pid);
// The same from /proc/PID/stat, in clock ticks (a hundredth of a second).
double TickSeconds(pid_t pid);

// A connection to the X server that listens to what happens to top-level windows.
class XWatch {
public:
    XWatch();
    ~XWatch();
    XWatch(const XWatch&) = delete;
    XWatch& operator=(const XWatch&) = delete;

    struct Mapped {
        xcb_window_t frame = 0;  // what was mapped on the root: the window manager's frame
        xcb_window_t client = 0; // the program's own window inside it
        SteadyClock::time_point at;
        WallClock::time_point wallAt;
    };
    // Forgets the events received so far.
    void Drain();
    // The next managed top-level window mapped; nothing when none comes within `timeout`.
    std::optional<Mapped> NextMapped(std::chrono::milliseconds timeout);
    // The pixel at x, y of the window, as the screen shows it; nothing while it cannot be read.
    std::optional<uint32_t> Pixel(xcb_window_t window, int x, int y);
    // Looks at the pixel until it shows `expected`; the moment it first did.
    std::optional<SteadyClock::time_point> WaitPixel(xcb_window_t window, int x, int y,
                                                     uint32_t expected,
                                                     std::chrono::milliseconds timeout);
    std::string Title(xcb_window_t window);
    // Where the window's point x, y is on the screen.
    std::optional<std::pair<int, int>> ToScreen(xcb_window_t window, int x, int y);

private:
    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
    std::vector<std::pair<xcb_window_t, xcb_window_t>> reparented_; // frame, client
};

} // namespace bench

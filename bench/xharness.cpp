// SPDX-License-Identifier: GPL-3.0-or-later
#include "xharness.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Runs a program in a throwaway profile, watches the X server for its windows and reads its costs
// from /proc. A profile supplies the environment for Spawn; Drain comes before the spawn, so that
// NextMapped reports only windows mapped since. The window it returns is then the handle for
// pixels, title and screen position. Kill ends the run and must come before the profile is
// destroyed, which deletes the folders the program works in. Failures in setting up end the whole
// process, while a query that gets no answer returns an empty value.
extern char** environ;

namespace bench {

namespace fs = std::filesystem;

// Sorts its own copy, so the caller's order, which may pair runs by index, stays as it was. An
// even count averages the middle two: 1, 2, 4, 10 gives 3. No values give 0.
double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

double Max(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

Profile::Profile() {
    const char* base = std::getenv("QUILLET_DESKTOP_RUN_DIR");
    // mkdtemp writes the chosen name over the six X's in place, so the pattern has to be a
    // writable string.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/bench.XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    root_ = pattern;
    fs::create_directories(root_ + "/config/Quillet");
    // A desktop session keeps the runtime folder in memory (/run/user/UID); so does this one
    // where it can, since the single-instance lock is written there at every start.
    std::string runtime =
        fs::is_directory("/dev/shm") ? "/dev/shm/quillet-bench.XXXXXX" : root_ + "/runtime.XXXXXX";
    if (!mkdtemp(runtime.data())) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    runtime_ = runtime;
    fs::permissions(runtime_, fs::perms::owner_all, fs::perm_options::replace);
}

Profile::~Profile() {
    // The overloads that take an error code do not throw for a file that cannot be removed, which
    // matters in a destructor.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
    fs::remove_all(runtime_, ignored);
}

std::string Profile::StorePath() const {
    return root_ + "/config/Quillet/Quillet v1.0.ini";
}

std::vector<std::string> Profile::Environment(const std::vector<std::string>& extra) const {
    std::vector<std::string> env;
    // The name keeps its equals sign, so an extra "LC_ALL=C" replaces the inherited LC_ALL but not
    // a longer name that starts the same. Inherited entries must go, since getenv usually finds
    // the first of two with one name.
    auto overridden = [&extra](const std::string& entry) {
        const std::string name = entry.substr(0, entry.find('=') + 1);
        return name == "XDG_CONFIG_HOME=" || name == "XDG_RUNTIME_DIR=" ||
               std::any_of(extra.begin(), extra.end(),
                           [&name](const std::string& e) { return e.rfind(name, 0) == 0; });
    };
    for (char** e = environ; *e; ++e) {
        if (!overridden(*e)) {
            env.emplace_back(*e);
        }
    }
    env.push_back("XDG_CONFIG_HOME=" + root_ + "/config");
    env.push_back("XDG_RUNTIME_DIR=" + runtime_);
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

namespace {

// The pointers lead into the strings' own buffers: the vector passed in must outlive the result
// and stay unchanged. The closing null is how the spawn calls find the end.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (std::string& s : strings) {
        p.push_back(s.data());
    }
    p.push_back(nullptr);
    return p;
}

} // namespace

// The program is taken as a path, with no search through PATH, unlike in RunTool. The caller owns
// the returned process and has to end it with Kill, which also reaps it.
pid_t Spawn(const std::string& program, const std::vector<std::string>& args,
            const std::vector<std::string>& env) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> envCopy = env;
    std::vector<char*> a = Pointers(argv);
    std::vector<char*> e = Pointers(envCopy);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, a.data(), e.data()) != 0) {
        std::perror(program.c_str());
        std::exit(1);
    }
    return pid;
}

// Blocks until the tool ends; a tool killed by a signal counts as failed, just like a nonzero exit
// code. The list must hold at least the tool's name.
bool RunTool(const std::vector<std::string>& argv) {
    std::vector<std::string> copy = argv;
    std::vector<char*> a = Pointers(copy);
    pid_t pid = 0;
    if (posix_spawnp(&pid, copy[0].c_str(), nullptr, nullptr, a.data(), environ) != 0) {
        return false;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Kill(pid_t pid) {
    kill(pid, SIGKILL);
    // Waiting reaps the child and makes sure it is gone before the caller seeds the next store.
    waitpid(pid, nullptr, 0);
}

long StatusKb(pid_t pid, const char* field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    // The colon makes the whole field name match. From "VmRSS:   20480 kB" the number parser skips
    // the blanks, stops at the unit and gives 20480.
    const std::string key = std::string(field) + ":";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(key, 0) == 0) {
            return std::stol(line.substr(key.size()));
        }
    }
    return -1;
}

double CpuSeconds(pid_t pid) {
    // Every thread's time on a processor, to the nanosecond, where the scheduler tells it.
    std::error_code error;
    double seconds = 0;
    // Tells a real sum of zero from no readable schedstat at all, in which case the coarser clock
    // ticks are used.
    bool told = false;
    for (const auto& task :
         fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream stat(task.path() / "schedstat");
        double ns = 0;
        if (stat >> ns) {
            seconds += ns / 1e9;
            told = true;
        }
    }
    return told ? seconds : TickSeconds(pid);
}

double TickSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name in parentheses may hold blanks; the fields are counted after it.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    long utime = 0;
    long stime = 0;
    // Counting starts at 3 because the first field after the command name is the state, the third
    // of the line. At 100 ticks a second, 150 ticks make 1.5 s.
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) {
            utime = std::stol(field);
        } else if (i == 15) {
            stime = std::stol(field);
            break;
        }
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

XWatch::XWatch() {
    c_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c_)) {
        std::fprintf(stderr, "no X display\n");
        std::exit(1);
    }
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    // Asks for map and reparent events of the root's direct children, which is where top-level
    // windows and window manager frames live.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
    // Without the flush the request could sit in the local buffer while the program under test
    // already maps its window.
    xcb_flush(c_);
}

XWatch::~XWatch() {
    xcb_disconnect(c_);
}

void XWatch::Drain() {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
        free(e);
    }
    // Window ids can be used again, so pairs from an earlier run could name the wrong client.
    reparented_.clear();
}

std::optional<XWatch::Mapped> XWatch::NextMapped(std::chrono::milliseconds timeout) {
    const auto deadline = SteadyClock::now() + timeout;
    for (;;) {
        xcb_generic_event_t* e = xcb_poll_for_event(c_);
        if (!e) {
            // A null event means either an empty queue or a dead connection; only the first is
            // worth waiting on.
            if (xcb_connection_has_error(c_)) {
                std::fprintf(stderr, "X connection lost\n");
                std::exit(1);
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - SteadyClock::now());
            if (left.count() <= 0) {
                return std::nullopt;
            }
            pollfd p{xcb_get_file_descriptor(c_), POLLIN, 0};
            // The remaining time was cut to whole milliseconds, so one is added to avoid waking
            // just short of the deadline. Polling the socket is right only once xcb's own queue is
            // empty, as it is here.
            poll(&p, 1, int(left.count()) + 1);
            continue;
        }
        // Both clocks are read as the event is taken from the queue, so a caller that comes late
        // gets a late time.
        const auto at = SteadyClock::now();
        const auto wallAt = WallClock::now();
        // The top bit only marks events sent by another client, so it is masked off before
        // comparing.
        const uint8_t type = e->response_type & 0x7f;
        std::optional<Mapped> mapped;
        if (type == XCB_REPARENT_NOTIFY) {
            const auto* r = reinterpret_cast<xcb_reparent_notify_event_t*>(e);
            reparented_.emplace_back(r->parent, r->window);
        } else if (type == XCB_MAP_NOTIFY) {
            const auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
            // Override-redirect windows, such as menus and tooltips, bypass the window manager and
            // are passed over.
            if (m->event == root_ && !m->override_redirect) {
                mapped = Mapped{m->window, m->window, at, wallAt};
                // Under a reparenting window manager the frame is what gets mapped, so the client
                // is looked up from the earlier reparent events, the latest pair winning. With no
                // pair, the window is its own client.
                for (const auto& [frame, client] : reparented_) {
                    if (frame == m->window) {
                        mapped->client = client;
                    }
                }
            }
        }
        free(e);
        if (mapped) {
            return mapped;
        }
    }
}

std::optional<uint32_t> XWatch::Pixel(xcb_window_t window, int x, int y) {
    const auto cookie =
        xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, int16_t(x), int16_t(y), 1, 1, ~0u);
    xcb_generic_error_t* error = nullptr;
    xcb_get_image_reply_t* reply = xcb_get_image_reply(c_, cookie, &error);
    free(error);
    if (!reply) {
        return std::nullopt;
    }
    std::optional<uint32_t> pixel;
    if (xcb_get_image_data_length(reply) >= 4) {
        uint32_t value = 0;
        std::memcpy(&value, xcb_get_image_data(reply), 4);
        // The top byte of a 32-bit pixel is padding or alpha; dropping it leaves a colour that
        // compares equal whatever that byte holds.
        pixel = value & 0xffffff;
    }
    free(reply);
    return pixel;
}

std::optional<SteadyClock::time_point> XWatch::WaitPixel(xcb_window_t window, int x, int y,
                                                         uint32_t expected,
                                                         std::chrono::milliseconds timeout) {
    const auto deadline = SteadyClock::now() + timeout;
    while (SteadyClock::now() < deadline) {
        // An empty pixel never equals the expected colour, so a window that cannot be read yet is
        // simply tried again.
        if (Pixel(window, x, y) == expected) {
            return SteadyClock::now();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return std::nullopt;
}

std::string XWatch::Title(xcb_window_t window) {
    const auto cookie =
        xcb_get_property(c_, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c_, cookie, nullptr);
    if (!reply) {
        return {};
    }
    std::string title(static_cast<const char*>(xcb_get_property_value(reply)),
                      size_t(xcb_get_property_value_length(reply)));
    free(reply);
    return title;
}

std::optional<std::pair<int, int>> XWatch::ToScreen(xcb_window_t window, int x, int y) {
    // The server does the sum, so frames around the client are accounted for: with the client's
    // corner at 100,40 on the screen, point 25,28 gives 125,68.
    const auto cookie = xcb_translate_coordinates(c_, window, root_, int16_t(x), int16_t(y));
    xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(c_, cookie, nullptr);
    if (!reply) {
        return std::nullopt;
    }
    std::pair<int, int> at{reply->dst_x, reply->dst_y};
    free(reply);
    return at;
}

} // namespace bench

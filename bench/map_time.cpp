// Starts a program again and again and prints the median time from starting it to its first
// window being mapped on the X display, in milliseconds.
//   map_time RUNS program [args...]
// Run it on a display without a window manager, so that the map is the program's own.

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds from spawning the program to the first MapNotify below the root window.
double timeToMap(xcb_connection_t* connection, char** argv)
{
    // Drain anything left from the previous run.
    while (xcb_generic_event_t* stale = xcb_poll_for_event(connection))
        std::free(stale);

    const auto start = Clock::now();
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv, environ) != 0) {
        std::perror("posix_spawnp");
        std::exit(1);
    }
    double elapsed = -1;
    pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (elapsed < 0) {
        if (poll(&fd, 1, 20000) <= 0) {
            std::fprintf(stderr, "no window was mapped within 20 s\n");
            break;
        }
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY && elapsed < 0)
                elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            std::free(event);
        }
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return elapsed;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s RUNS program [args...]\n", argv[0]);
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "cannot open the X display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double ms = timeToMap(connection, argv + 2);
        if (ms >= 0)
            times.push_back(ms);
    }
    xcb_disconnect(connection);
    if (times.empty())
        return 1;
    std::sort(times.begin(), times.end());
    std::printf("%.1f\n", times[times.size() / 2]);
    return 0;
}

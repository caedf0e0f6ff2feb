// Starts a program again and again and prints, one line per start, the milliseconds from
// starting it to its first window being mapped and to the first drawing into that window.
//   first_paint RUNS program [args...]
// Run it on a display without a window manager, so that the map and the drawing are the
// program's own. The drawing is seen through the X DAMAGE extension.

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Times {
    double mapped = -1;
    double painted = -1;
};

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Watches the first window mapped below the root until something is drawn into it.
Times timeToPaint(xcb_connection_t* connection, uint8_t damageEvent, char** argv)
{
    while (xcb_generic_event_t* stale = xcb_poll_for_event(connection))
        std::free(stale);

    const auto start = Clock::now();
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv, environ) != 0) {
        std::perror("posix_spawnp");
        std::exit(1);
    }
    Times times;
    xcb_damage_damage_t damage = 0;
    unsigned cleared = 0; // the request that cleared the damage object's first report
    pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (times.painted < 0) {
        if (poll(&fd, 1, 20000) <= 0) {
            std::fprintf(stderr, "nothing was drawn within 20 s\n");
            break;
        }
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const uint8_t type = event->response_type & 0x7F;
            if (type == XCB_MAP_NOTIFY && times.mapped < 0) {
                times.mapped = millisecondsSince(start);
                // The program draws only after the server has told it the window is exposed,
                // which follows the map: the damage object is in place before the first drawing.
                // A new damage object reports the window as damaged at once; that report is
                // cleared, and only damage the server notes after the clearing counts.
                damage = xcb_generate_id(connection);
                xcb_damage_create(connection, damage,
                                  reinterpret_cast<xcb_map_notify_event_t*>(event)->window,
                                  XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                cleared = xcb_damage_subtract(connection, damage, XCB_NONE, XCB_NONE).sequence;
                xcb_flush(connection);
            } else if (type == damageEvent && times.painted < 0 &&
                       int16_t(event->sequence - uint16_t(cleared)) >= 0) {
                times.painted = millisecondsSince(start);
            }
            std::free(event);
        }
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    if (damage)
        xcb_damage_destroy(connection, damage);
    return times;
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
    const xcb_query_extension_reply_t* extension =
        xcb_get_extension_data(connection, &xcb_damage_id);
    if (!extension || !extension->present) {
        std::fprintf(stderr, "the X server has no DAMAGE extension\n");
        return 1;
    }
    xcb_discard_reply(connection, xcb_damage_query_version(connection, XCB_DAMAGE_MAJOR_VERSION,
                                                           XCB_DAMAGE_MINOR_VERSION)
                                      .sequence);
    const uint8_t damageEvent = extension->first_event + XCB_DAMAGE_NOTIFY;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    int failures = 0;
    for (int i = 0; i < runs; ++i) {
        const Times times = timeToPaint(connection, damageEvent, argv + 2);
        if (times.painted < 0)
            ++failures;
        else
            std::printf("%.1f %.1f\n", times.mapped, times.painted);
        std::fflush(stdout);
    }
    xcb_disconnect(connection);
    return failures == runs ? 1 : 0;
}

// Times what a person sees: from a key pressed on the X server (XTest) to the drawing it causes
// in a program's window (the X DAMAGE extension), and a program's start to its window drawn.
// Driven by the bench/drawn_keys script, on a private X server:
//   drawn_timer keys ROUNDS KEYS -- NAME PROGRAM [ARGS...] [-- NAME PROGRAM [ARGS...]]...
//   drawn_timer undo ROUNDS -- NAME PROGRAM [ARGS...] [-- ...]
//   drawn_timer dialog ROUNDS -- NAME PROGRAM [ARGS...] [-- ...]
//   drawn_timer convert ROUNDS -- NAME PROGRAM [ARGS...]
//   drawn_timer start -- NAME PROGRAM [ARGS...]
// Every program given is started and keeps its window; the rounds go through them in turn, so
// that a busy machine weighs on each alike. The first round warms up and is not counted. Each
// timed step waits first for the window to settle (no drawing for a while, with a bound), and
// prints a line "NAME STEP FIRST SETTLED": milliseconds from the key press to the first drawing
// and to the last one before the window settled again. `start` prints "NAME start MAPPED FIRST
// LAST DRAWINGS SIZES", from the spawn; a drawing is a burst of damage with no gap over 2 ms.

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The keys the steps press, as X key symbols.
enum KeySym : uint32_t {
    KeyA = 0x61,
    KeyF = 0x66,
    KeyL = 0x6c,
    KeyT = 0x74,
    KeyU = 0x75,
    KeyX = 0x78,
    KeyZ = 0x7a,
    KeyReturn = 0xff0d,
    KeyControl = 0xffe3,
    KeyAlt = 0xffe9,
};

struct Drawing {
    Clock::time_point at;
    uint16_t width, height;
};

// A top-level window of a started program, watched through a damage object of its own.
struct Watched {
    xcb_damage_damage_t damage = 0;
    uint16_t since = 0; // drawings reported before the request of this sequence are not counted
    std::vector<Drawing> drawings;
};

class Server {
public:
    Server()
    {
        c_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c_))
            fail("cannot open the X display");
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c_, &xcb_damage_id);
        const xcb_query_extension_reply_t* test = xcb_get_extension_data(c_, &xcb_test_id);
        if (!damage || !damage->present || !test || !test->present)
            fail("the X server lacks the DAMAGE or the XTEST extension");
        std::free(xcb_damage_query_version_reply(
            c_, xcb_damage_query_version(c_, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
            nullptr));
        damageEvent_ = uint8_t(damage->first_event + XCB_DAMAGE_NOTIFY);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        root_ = screen->root;
        screenWidth_ = screen->width_in_pixels;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_get_window_attributes_reply_t* rootAttributes =
            xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, root_), nullptr);
        managed_ = rootAttributes &&
                   (rootAttributes->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT);
        std::free(rootAttributes);
        readKeyboardMap();
    }
    ~Server() { xcb_disconnect(c_); }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    [[noreturn]] static void fail(const char* why)
    {
        std::fprintf(stderr, "drawn_timer: %s\n", why);
        std::exit(1);
    }

    uint16_t screenWidth() const { return screenWidth_; }

    // Handles the events that arrive until `deadline`, or only those already queued when the
    // deadline has passed; false when none arrived.
    bool pump(Clock::time_point deadline)
    {
        xcb_flush(c_);
        bool any = false;
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
                handle(event);
                std::free(event);
                any = true;
            }
            if (any)
                return true;
            const auto left = std::chrono::ceil<milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                return false;
            pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
            if (poll(&fd, 1, int(left)) < 0)
                return false;
            if (xcb_connection_has_error(c_))
                fail("the X connection broke");
        }
    }

    // Waits for a window of a program to be shown: mapped below the root, or taken into a
    // frame by the window manager.
    std::optional<xcb_window_t> nextShown(Clock::duration bound)
    {
        const auto deadline = Clock::now() + bound;
        while (shown_.empty() && Clock::now() < deadline)
            pump(deadline);
        if (shown_.empty())
            return std::nullopt;
        const xcb_window_t window = shown_.front();
        shown_.erase(shown_.begin());
        return window;
    }

    void forgetShown() { shown_.clear(); }

    std::vector<Drawing>& drawings(xcb_window_t window) { return watched_[window].drawings; }

    // Waits until nothing is drawn into `window` for `quiet`, at most `bound`; returns the
    // last drawing seen, if any.
    std::optional<Clock::time_point> settle(xcb_window_t window, Clock::duration quiet,
                                            Clock::duration bound)
    {
        const auto start = Clock::now();
        const auto deadline = start + bound;
        for (;;) {
            const std::vector<Drawing>& seen = watched_[window].drawings;
            const auto last = seen.empty() ? start : std::max(start, seen.back().at);
            const auto quietEnd = std::min(last + quiet, deadline);
            if (Clock::now() >= quietEnd)
                break;
            pump(quietEnd);
        }
        const std::vector<Drawing>& seen = watched_[window].drawings;
        if (seen.empty())
            return std::nullopt;
        return seen.back().at;
    }

    // Waits for the first drawing into `window` at or after `after`.
    std::optional<Clock::time_point> firstDrawing(xcb_window_t window, Clock::time_point after,
                                                  Clock::duration bound)
    {
        const auto deadline = Clock::now() + bound;
        for (;;) {
            const std::vector<Drawing>& seen = watched_[window].drawings;
            const auto drawn = std::find_if(seen.rbegin(), seen.rend(),
                                            [&](const Drawing& d) { return d.at < after; })
                                   .base();
            if (drawn != seen.end())
                return drawn->at;
            if (Clock::now() >= deadline)
                return std::nullopt;
            pump(deadline);
        }
    }

    void key(uint32_t symbol, bool press)
    {
        const auto found = keycodes_.find(symbol);
        if (found == keycodes_.end())
            fail("a key the steps press is not on the keyboard");
        xcb_test_fake_input(c_, press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, found->second,
                            XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(c_);
    }

    // Brings the window to the top, at `x` on the screen, and gives it the keyboard.
    void focus(xcb_window_t window, std::optional<int32_t> x = std::nullopt)
    {
        if (x) {
            const uint32_t values[] = {uint32_t(*x), 0, XCB_STACK_MODE_ABOVE};
            xcb_configure_window(c_, window,
                                 XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y |
                                     XCB_CONFIG_WINDOW_STACK_MODE,
                                 values);
        } else {
            const uint32_t above = XCB_STACK_MODE_ABOVE;
            xcb_configure_window(c_, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        }
        xcb_set_input_focus(c_, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        xcb_flush(c_);
    }

    bool isMapped(xcb_window_t window)
    {
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window), nullptr);
        const bool mapped = attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
        std::free(attributes);
        return mapped;
    }

private:
    void readKeyboardMap()
    {
        const xcb_setup_t* setup = xcb_get_setup(c_);
        const uint8_t count = uint8_t(setup->max_keycode - setup->min_keycode + 1);
        xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
            c_, xcb_get_keyboard_mapping(c_, setup->min_keycode, count), nullptr);
        if (!map)
            fail("cannot read the keyboard map");
        const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(map);
        for (int code = 0; code < count; ++code) {
            const xcb_keysym_t symbol = symbols[code * map->keysyms_per_keycode];
            if (symbol != 0 && !keycodes_.count(symbol))
                keycodes_[symbol] = xcb_keycode_t(setup->min_keycode + code);
        }
        std::free(map);
    }

    // Every window a program creates below the root gets a damage object at once, so that its
    // first drawing is seen however soon it follows the map. A window that draws nothing
    // (input only) refuses one; the error is ignored.
    void watch(xcb_window_t window)
    {
        Watched& watched = watched_[window];
        if (watched.damage)
            return;
        // Its own destruction is reported to the watcher wherever a window manager put it.
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, window, XCB_CW_EVENT_MASK, &mask);
        watched.damage = xcb_generate_id(c_);
        xcb_damage_create(c_, watched.damage, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        // Creating the object reports what is already visible of the window; those reports
        // carry the creation's sequence, and only later ones count.
        watched.since = uint16_t(
            xcb_damage_subtract(c_, watched.damage, XCB_NONE, XCB_NONE).sequence);
        xcb_flush(c_);
    }

    void handle(xcb_generic_event_t* event)
    {
        const auto now = Clock::now();
        const uint8_t type = event->response_type & 0x7F;
        if (type == damageEvent_) {
            const auto* notify = reinterpret_cast<xcb_damage_notify_event_t*>(event);
            const auto found = watched_.find(notify->drawable);
            if (found != watched_.end() &&
                int16_t(uint16_t(notify->sequence - found->second.since)) >= 0)
                found->second.drawings.push_back(
                    {now, notify->geometry.width, notify->geometry.height});
        } else if (type == XCB_CREATE_NOTIFY) {
            const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
            if (created->parent == root_ && !created->override_redirect)
                watch(created->window);
        } else if (type == XCB_DESTROY_NOTIFY) {
            // The server frees the damage object with its window; a later program may be given
            // the same window id.
            watched_.erase(reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window);
        } else if (type == XCB_MAP_NOTIFY && !managed_) {
            const auto* mapped = reinterpret_cast<xcb_map_notify_event_t*>(event);
            if (mapped->event == root_ && !mapped->override_redirect) {
                watch(mapped->window);
                shown_.push_back(mapped->window);
            }
        } else if (type == XCB_REPARENT_NOTIFY && managed_) {
            const auto* reparented = reinterpret_cast<xcb_reparent_notify_event_t*>(event);
            if (reparented->event == root_ && reparented->parent != root_ &&
                !reparented->override_redirect) {
                watch(reparented->window);
                shown_.push_back(reparented->window);
            }
        }
    }

    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
    uint16_t screenWidth_ = 0;
    uint8_t damageEvent_ = 0;
    bool managed_ = false; // a window manager takes the programs' windows into frames
    std::map<uint32_t, xcb_keycode_t> keycodes_;
    std::map<xcb_window_t, Watched> watched_;
    std::vector<xcb_window_t> shown_;
};

constexpr auto StepQuiet = milliseconds(60);
constexpr auto StepBound = milliseconds(1500);
constexpr auto StartQuiet = milliseconds(300);
constexpr auto StartBound = milliseconds(5000);

struct Program {
    std::string name;
    std::vector<char*> argv;
    pid_t pid = 0;
    xcb_window_t window = 0;
    Clock::time_point spawned;
};

void spawn(Program& program)
{
    program.spawned = Clock::now();
    if (posix_spawnp(&program.pid, program.argv[0], nullptr, nullptr, program.argv.data(),
                     environ) != 0) {
        std::perror(program.argv[0]);
        std::exit(1);
    }
}

void stop(Program& program)
{
    kill(program.pid, SIGKILL);
    waitpid(program.pid, nullptr, 0);
}

// Starts the program and waits for its main window to be shown and to settle.
void startAndSettle(Server& server, Program& program)
{
    server.forgetShown();
    spawn(program);
    const auto window = server.nextShown(std::chrono::seconds(30));
    if (!window)
        Server::fail("a program showed no window within 30 s");
    program.window = *window;
    server.settle(program.window, StartQuiet, StartBound);
}

// One program's turn in a round: the keys it is sent, and the steps it times. The steps of
// the first round, which warms up, are not printed.
class Turn {
public:
    Turn(Server& server, const Program& program, bool counted)
        : server_(server), program_(program), counted_(counted)
    {
    }

    // A key, then the window (the main one by default) settles.
    void press(uint32_t symbol, std::optional<xcb_window_t> window = std::nullopt)
    {
        server_.key(symbol, true);
        server_.key(symbol, false);
        settle(window);
    }

    // A key with Ctrl or Alt held; the window settles after each movement of the hand.
    void chord(uint32_t modifier, uint32_t symbol, std::optional<xcb_window_t> window = std::nullopt)
    {
        server_.key(modifier, true);
        settle(window);
        press(symbol, window);
        server_.key(modifier, false);
        settle(window);
    }

    // Presses `symbol` (with `modifier` held, when given) and prints the time to the first
    // drawing into the window `drawnIn` returns, the main one by default, and to its settling.
    // `drawnIn` runs after the press and may wait for a new window.
    void time(const char* step, uint32_t symbol, uint32_t modifier = 0,
              const std::function<std::optional<xcb_window_t>()>& drawnIn = {})
    {
        if (modifier) {
            server_.key(modifier, true);
            settle();
        }
        const auto pressed = Clock::now();
        server_.key(symbol, true);
        const std::optional<xcb_window_t> window = drawnIn ? drawnIn() : program_.window;
        double first = -1, settled = -1;
        if (window) {
            const auto drawn = server_.firstDrawing(*window, pressed, StepBound);
            const auto last = server_.settle(*window, StepQuiet, StepBound);
            if (drawn && last) {
                first = millisecondsBetween(pressed, *drawn);
                settled = millisecondsBetween(pressed, *last);
            }
        }
        if (counted_) {
            std::printf("%s %s %.3f %.3f\n", program_.name.c_str(), step, first, settled);
            std::fflush(stdout);
        }
        server_.key(symbol, false);
        if (modifier)
            server_.key(modifier, false);
        settle();
    }

    void settle(std::optional<xcb_window_t> window = std::nullopt)
    {
        server_.settle(window.value_or(program_.window), StepQuiet, StepBound);
    }

private:
    Server& server_;
    const Program& program_;
    bool counted_;
};

// Runs `round` for every program in turn, `rounds` times after one uncounted round; each
// program's window is raised and given the keyboard before its turn, the windows side by side.
void inTurn(Server& server, std::vector<Program>& programs, int rounds,
            const std::function<void(Program&, Turn&)>& round)
{
    for (Program& program : programs)
        startAndSettle(server, program);
    for (int r = 0; r <= rounds; ++r) {
        for (std::size_t i = 0; i < programs.size(); ++i) {
            Program& program = programs[i];
            const auto x = int32_t(i * server.screenWidth() / programs.size());
            server.focus(program.window, r == 0 ? std::optional(x) : std::nullopt);
            server.settle(program.window, StepQuiet * 2, StepBound);
            Turn turn(server, program, r > 0);
            round(program, turn);
        }
    }
    for (Program& program : programs)
        stop(program);
}

void typeKeys(Server& server, std::vector<Program>& programs, int rounds, int keys)
{
    inTurn(server, programs, rounds, [&](Program&, Turn& turn) {
        for (int k = 0; k < keys; ++k)
            turn.time("key", KeyA);
    });
}

void undo(Server& server, std::vector<Program>& programs, int rounds)
{
    inTurn(server, programs, rounds, [&](Program&, Turn& turn) {
        turn.press(KeyA);
        turn.time("undo-small", KeyZ, KeyControl);
        turn.chord(KeyControl, KeyA);
        turn.time("replace-all", KeyX);
        turn.time("undo-all", KeyZ, KeyControl);
    });
}

// The word count dialog: Ctrl+T to the dialog drawn; Enter closes it.
void wordCount(Server& server, std::vector<Program>& programs, int rounds)
{
    inTurn(server, programs, rounds, [&](Program& program, Turn& turn) {
        std::optional<xcb_window_t> dialog;
        server.forgetShown();
        turn.time("word-count", KeyT, KeyControl, [&] {
            dialog = server.nextShown(StepBound);
            return dialog;
        });
        if (!dialog)
            return;
        server.focus(*dialog);
        turn.settle(dialog);
        turn.press(KeyReturn);
        const auto bound = Clock::now() + StepBound;
        while (server.isMapped(*dialog) && Clock::now() < bound)
            server.pump(Clock::now() + milliseconds(10));
        server.focus(program.window);
        turn.settle();
    });
}

// Case conversion of the whole text: Ctrl+A, the dialog from the Tools menu (Alt+T, F), upper
// or lower case (Alt+U, Alt+L) in turn, so that every round changes the text, and Enter timed
// to the main window drawn again.
void convertCase(Server& server, std::vector<Program>& programs, int rounds)
{
    bool upper = false;
    inTurn(server, programs, rounds, [&](Program&, Turn& turn) {
        upper = !upper;
        turn.chord(KeyControl, KeyA);
        server.forgetShown();
        turn.chord(KeyAlt, KeyT);
        turn.press(KeyF);
        const auto dialog = server.nextShown(StepBound);
        if (!dialog)
            return;
        server.focus(*dialog);
        turn.settle(dialog);
        turn.chord(KeyAlt, upper ? KeyU : KeyL, dialog);
        turn.time("convert-all", KeyReturn);
    });
}

// One start: the spawn to the window shown, its first and last drawings and how many there
// were until it settled, with the size of each.
void start(Server& server, Program& program)
{
    server.forgetShown();
    spawn(program);
    const auto window = server.nextShown(std::chrono::seconds(30));
    if (!window)
        Server::fail("the program showed no window within 30 s");
    const double shown = millisecondsBetween(program.spawned, Clock::now());
    server.settle(*window, StartQuiet, StartBound);
    const std::vector<Drawing>& drawings = server.drawings(*window);
    int bursts = 0;
    std::string sizes;
    for (std::size_t i = 0; i < drawings.size(); ++i) {
        if (i > 0 && drawings[i].at - drawings[i - 1].at <= milliseconds(2))
            continue;
        ++bursts;
        char size[32];
        std::snprintf(size, sizeof size, "%s%ux%u", sizes.empty() ? "" : ",",
                      unsigned(drawings[i].width), unsigned(drawings[i].height));
        sizes += size;
    }
    const auto since = [&](const Drawing& d) { return millisecondsBetween(program.spawned, d.at); };
    std::printf("%s start %.3f %.3f %.3f %d %s\n", program.name.c_str(), shown,
                drawings.empty() ? -1.0 : since(drawings.front()),
                drawings.empty() ? -1.0 : since(drawings.back()), bursts,
                sizes.empty() ? "-" : sizes.c_str());
    std::fflush(stdout);
    stop(program);
}

// NAME PROGRAM ARGS... groups, each after a "--".
std::vector<Program> programsOf(int argc, char** argv, int from)
{
    std::vector<Program> programs;
    for (int i = from; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            if (i + 2 >= argc)
                Server::fail("a program is named without a command");
            programs.emplace_back();
            programs.back().name = argv[i + 1];
            ++i;
        } else if (!programs.empty()) {
            programs.back().argv.push_back(argv[i]);
        }
    }
    for (Program& program : programs)
        program.argv.push_back(nullptr);
    return programs;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: %s keys ROUNDS KEYS | undo ROUNDS | dialog ROUNDS | convert ROUNDS "
                     "| start, then -- NAME PROGRAM [ARGS...] for each program\n",
                     argv[0]);
        return 2;
    }
    Server server;
    const std::string mode = argv[1];
    if (mode == "start") {
        std::vector<Program> programs = programsOf(argc, argv, 2);
        for (Program& program : programs)
            start(server, program);
        return 0;
    }
    const int rounds = std::max(1, std::atoi(argv[2]));
    if (mode == "keys") {
        std::vector<Program> programs = programsOf(argc, argv, 4);
        typeKeys(server, programs, rounds, std::max(1, std::atoi(argv[3])));
    } else {
        std::vector<Program> programs = programsOf(argc, argv, 3);
        if (mode == "undo")
            undo(server, programs, rounds);
        else if (mode == "dialog")
            wordCount(server, programs, rounds);
        else if (mode == "convert")
            convertCase(server, programs, rounds);
        else
            Server::fail("unknown mode");
    }
    return 0;
}

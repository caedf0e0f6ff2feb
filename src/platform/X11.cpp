#include "platform/X11.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace platform {

namespace {

xcb_connection_t* x11Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace

bool x11ConnectionBroken()
{
    xcb_connection_t* connection = x11Connection();
    return connection && xcb_connection_has_error(connection) != 0;
}

namespace {

xcb_window_t rootWindow(xcb_connection_t* connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// The keycode of the key that carries the keysym (a lower-case letter) in any group, so that the
// key is found with a non-Latin layout first. The first group is preferred: the mapping's columns
// are the groups' levels in order, so the columns are searched one after another.
unsigned keycodeOf(xcb_connection_t* connection, unsigned keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const int first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto cookie = xcb_get_keyboard_mapping(connection, xcb_keycode_t(first), uint8_t(count));
    xcb_get_keyboard_mapping_reply_t* reply =
        xcb_get_keyboard_mapping_reply(connection, cookie, nullptr);
    if (!reply)
        return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
    const int perCode = reply->keysyms_per_keycode;
    unsigned found = 0;
    for (int column = 0; column < perCode && !found; ++column) {
        for (int code = 0; code < count && !found; ++code) {
            if (syms[code * perCode + column] == keysym)
                found = unsigned(first + code);
        }
    }
    std::free(reply);
    return found;
}

xcb_atom_t atomReply(xcb_connection_t* connection, xcb_intern_atom_cookie_t cookie)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}

xcb_intern_atom_cookie_t internAtom(xcb_connection_t* connection, const char* name)
{
    return xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    return atomReply(connection, internAtom(connection, name));
}

// The X event a native event filter is given, when it is of the type asked for (the top bit of
// the type only says that another client sent the event).
template <typename Event>
const Event* eventOfType(const QByteArray& eventType, void* message, uint8_t type)
{
    if (eventType != "xcb_generic_event_t")
        return nullptr;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != type)
        return nullptr;
    return reinterpret_cast<const Event*>(event);
}

// The lock modifiers that must not stop the hot key: Caps Lock and Num Lock.
constexpr unsigned LockMask = XCB_MOD_MASK_LOCK;
constexpr unsigned NumLockMask = XCB_MOD_MASK_2;
constexpr unsigned IgnoredModifiers[] = {0, LockMask, NumLockMask, LockMask | NumLockMask};

} // namespace

std::optional<bool> capsLockOn()
{
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return std::nullopt;
    auto cookie = xcb_query_pointer(connection, rootWindow(connection));
    xcb_query_pointer_reply_t* reply = xcb_query_pointer_reply(connection, cookie, nullptr);
    if (!reply)
        return std::nullopt;
    const bool on = reply->mask & XCB_MOD_MASK_LOCK;
    std::free(reply);
    return on;
}

void flushX11()
{
    if (xcb_connection_t* connection = x11Connection())
        xcb_flush(connection);
}

void removeWindowOpacity(QWidget* window)
{
    xcb_connection_t* connection = x11Connection();
    if (!connection || !window->testAttribute(Qt::WA_WState_Created))
        return;
    const xcb_atom_t opacity = atom(connection, "_NET_WM_WINDOW_OPACITY");
    if (opacity == XCB_ATOM_NONE)
        return;
    xcb_delete_property(connection, static_cast<xcb_window_t>(window->winId()), opacity);
    xcb_flush(connection);
}

namespace {

// Whether the window manager lists the atom among the hints it supports (_NET_SUPPORTED on the
// root window); false without a window manager.
bool supportedByWindowManager(xcb_connection_t* connection, xcb_atom_t supported, xcb_atom_t hint)
{
    constexpr uint32_t LongestList = 1024; // in atoms; window managers list a few hundred
    auto cookie = xcb_get_property(connection, 0, rootWindow(connection), supported, XCB_ATOM_ATOM,
                                   0, LongestList);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (!reply)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    const int count = reply->format == 32 ? xcb_get_property_value_length(reply) / 4 : 0;
    const bool found = std::find(atoms, atoms + count, hint) != atoms + count;
    std::free(reply);
    return found;
}

// _NET_FRAME_EXTENTS of a window: left, right, top and bottom; nothing while it is not set.
std::optional<QMargins> frameExtents(xcb_connection_t* connection, xcb_window_t window,
                                     xcb_atom_t extents)
{
    auto cookie = xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (!reply)
        return std::nullopt;
    std::optional<QMargins> margins;
    if (reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
        const auto* value = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        margins = QMargins(int(value[0]), int(value[2]), int(value[1]), int(value[3]));
    }
    std::free(reply);
    return margins;
}

} // namespace

std::optional<QMargins> requestFrameExtents(std::chrono::milliseconds wait)
{
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return std::nullopt;
    const auto supportedCookie = internAtom(connection, "_NET_SUPPORTED");
    const auto requestCookie = internAtom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const auto extentsCookie = internAtom(connection, "_NET_FRAME_EXTENTS");
    const xcb_atom_t supported = atomReply(connection, supportedCookie);
    const xcb_atom_t request = atomReply(connection, requestCookie);
    const xcb_atom_t extents = atomReply(connection, extentsCookie);
    if (!supportedByWindowManager(connection, supported, request))
        return std::nullopt;
    // The question is asked for a window of its own: a window that Qt shows with a frame already
    // published would be placed as a framed one, elsewhere than the window manager places a new
    // window, and the window manager publishes the frame of the real window as it frames it.
    const xcb_window_t root = rootWindow(connection);
    const xcb_window_t asking = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, asking, root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = asking;
    message.type = request;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    // Qt's own thread reads the connection's events, so the answer is looked for on the window
    // rather than waited for as an event.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    std::optional<QMargins> margins;
    while (!(margins = frameExtents(connection, asking, extents)) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    xcb_destroy_window(connection, asking);
    xcb_flush(connection);
    return margins;
}

FrameExtentsWatch::FrameExtentsWatch(QWidget* window, std::function<void()> changed)
    : QObject(window), m_window(window), m_changed(std::move(changed))
{
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return;
    m_atomRequest = internAtom(connection, "_NET_FRAME_EXTENTS").sequence;
    qGuiApp->installNativeEventFilter(this);
}

FrameExtentsWatch::~FrameExtentsWatch()
{
    if (qGuiApp)
        qGuiApp->removeNativeEventFilter(this);
}

bool FrameExtentsWatch::isFrameExtents(unsigned atom)
{
    if (!m_atom)
        m_atom = atomReply(x11Connection(), xcb_intern_atom_cookie_t{m_atomRequest});
    return *m_atom != XCB_ATOM_NONE && atom == *m_atom;
}

bool FrameExtentsWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    const auto* property =
        eventOfType<xcb_property_notify_event_t>(eventType, message, XCB_PROPERTY_NOTIFY);
    if (!property || property->window != m_window->internalWinId() ||
        !isFrameExtents(property->atom))
        return false;
    // Qt notes the change after the filters have seen the event: call back once it has.
    QMetaObject::invokeMethod(this, m_changed, Qt::QueuedConnection);
    return false;
}

void FrameExtentsWatch::callBackPending()
{
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

GlobalHotKey::GlobalHotKey(QWidget* window, int hotKey) : QObject(window), m_window(window)
{
    xcb_connection_t* connection = x11Connection();
    const int virtualKey = hotKey & 0xFF;
    const int flags = (hotKey >> 8) & 0xFF;
    // Virtual keys of letters and digits are their upper-case characters; X names the
    // unshifted key, the lower-case letter.
    const bool letterOrDigit =
        (virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9');
    if (!connection || !letterOrDigit)
        return;
    m_keycode = keycodeOf(connection, unsigned(std::tolower(virtualKey)));
    const unsigned shift = XCB_MOD_MASK_SHIFT, control = XCB_MOD_MASK_CONTROL, alt = XCB_MOD_MASK_1;
    m_modifiers = ((flags & 1) ? shift : 0) | ((flags & 2) ? control : 0) | ((flags & 4) ? alt : 0);
    if (!m_keycode)
        return;
    grab(true);
    qGuiApp->installNativeEventFilter(this);
}

GlobalHotKey::~GlobalHotKey()
{
    if (!m_keycode)
        return;
    qGuiApp->removeNativeEventFilter(this);
    grab(false);
}

void GlobalHotKey::grab(bool on)
{
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return;
    const xcb_window_t root = rootWindow(connection);
    for (const unsigned lock : IgnoredModifiers) {
        const auto modifiers = uint16_t(m_modifiers | lock);
        if (on)
            xcb_grab_key(connection, 1, root, modifiers, xcb_keycode_t(m_keycode),
                         XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        else
            xcb_ungrab_key(connection, xcb_keycode_t(m_keycode), root, modifiers);
    }
    xcb_flush(connection);
}

bool GlobalHotKey::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    const auto* key = eventOfType<xcb_key_press_event_t>(eventType, message, XCB_KEY_PRESS);
    if (!key)
        return false;
    const unsigned modifiers =
        key->state & (XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1);
    if (key->detail != m_keycode || modifiers != m_modifiers)
        return false;
    activate(key->time);
    return true;
}

void GlobalHotKey::activate(unsigned timestamp)
{
    if (m_window->isMinimized())
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();

    // Ask the window manager as a pager would: focus-stealing prevention lets that through,
    // which it may not do for a program asking for itself.
    xcb_connection_t* connection = x11Connection();
    QWindow* handle = m_window->windowHandle();
    if (!connection || !handle)
        return;
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = xcb_window_t(handle->winId());
    request.type = atom(connection, "_NET_ACTIVE_WINDOW");
    request.data.data32[0] = 2; // source: pager
    request.data.data32[1] = timestamp;
    xcb_send_event(connection, 0, rootWindow(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection);
}

} // namespace platform

#include "platform/ClipboardMonitor.h"

#include "platform/TextBox.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QSocketNotifier>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <poll.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace platform {

namespace {

// How long a paste waits for another program's clipboard.
constexpr int PasteBoundMilliseconds = 1000;

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

// The names the clipboard protocol uses, in the order of atomNames.
struct Atoms {
    xcb_atom_t clipboard = XCB_ATOM_NONE;
    xcb_atom_t targets = XCB_ATOM_NONE;
    xcb_atom_t incr = XCB_ATOM_NONE;
    xcb_atom_t utf8String = XCB_ATOM_NONE;
    xcb_atom_t text = XCB_ATOM_NONE;
    xcb_atom_t textPlain = XCB_ATOM_NONE;
    xcb_atom_t textPlainUtf8 = XCB_ATOM_NONE;
    xcb_atom_t property = XCB_ATOM_NONE; // where owners put their answers for us
};

constexpr std::array atomNames{"CLIPBOARD",
                               "TARGETS",
                               "INCR",
                               "UTF8_STRING",
                               "TEXT",
                               "text/plain",
                               "text/plain;charset=utf-8",
                               "QUILLPAD_SELECTION"};

Atoms internAtoms(xcb_connection_t* connection)
{
    std::array<xcb_intern_atom_cookie_t, atomNames.size()> cookies{};
    for (std::size_t i = 0; i < atomNames.size(); ++i)
        cookies[i] =
            xcb_intern_atom(connection, 0, uint16_t(std::strlen(atomNames[i])), atomNames[i]);
    std::array<xcb_atom_t, atomNames.size()> values{};
    for (std::size_t i = 0; i < atomNames.size(); ++i) {
        const Reply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(connection, cookies[i], nullptr));
        values[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    return {values[0], values[1], values[2], values[3], values[4], values[5], values[6], values[7]};
}

// One conversion of a selection into one target, answered in a property of our own window;
// incrementally (INCR) when the owner sends a large answer in parts. It moves on only through
// the events handed to it, so that nothing in it ever waits for the owner.
class Transfer {
public:
    enum class State { Idle, Waiting, Receiving, Done, Failed };

    Transfer(xcb_connection_t* connection, const Atoms& atoms, xcb_window_t window)
        : m_connection(connection), m_atoms(atoms), m_window(window)
    {
    }

    void start(xcb_atom_t selection, xcb_atom_t target, xcb_timestamp_t time)
    {
        // An answer to an abandoned question may still lie in the property.
        xcb_delete_property(m_connection, m_window, m_atoms.property);
        xcb_convert_selection(m_connection, m_window, selection, target, m_atoms.property, time);
        xcb_flush(m_connection);
        m_selection = selection;
        m_target = target;
        m_time = time;
        m_data.clear();
        m_type = XCB_ATOM_NONE;
        m_state = State::Waiting;
    }

    // Forgets the question: a late answer is ignored.
    void abandon() { m_state = State::Idle; }

    // Takes the event if it answers this transfer; true when it did.
    bool handle(const xcb_generic_event_t* event)
    {
        const uint8_t type = event->response_type & 0x7F;
        if (type == XCB_SELECTION_NOTIFY)
            return handleNotify(reinterpret_cast<const xcb_selection_notify_event_t*>(event));
        if (type == XCB_PROPERTY_NOTIFY)
            return handlePart(reinterpret_cast<const xcb_property_notify_event_t*>(event));
        return false;
    }

    bool finished() const { return m_state == State::Done || m_state == State::Failed; }
    bool succeeded() const { return m_state == State::Done; }
    xcb_atom_t selection() const { return m_selection; }
    xcb_timestamp_t time() const { return m_time; }
    xcb_atom_t type() const { return m_type; }
    const QByteArray& data() const { return m_data; }

private:
    bool handleNotify(const xcb_selection_notify_event_t* notify)
    {
        // Owners answer with the question's time: an answer to an earlier question is not ours.
        if (m_state != State::Waiting || notify->requestor != m_window ||
            notify->selection != m_selection || notify->target != m_target ||
            notify->time != m_time)
            return false;
        if (notify->property == XCB_ATOM_NONE)
            m_state = State::Failed;
        else
            readProperty();
        return true;
    }

    bool handlePart(const xcb_property_notify_event_t* notify)
    {
        if (m_state != State::Receiving || notify->window != m_window ||
            notify->atom != m_atoms.property || notify->state != XCB_PROPERTY_NEW_VALUE)
            return false;
        readProperty();
        return true;
    }

    // Reads and deletes the property: the answer, the announcement of an answer in parts (whose
    // deletion asks for the first part), a part, or the empty part that ends the answer.
    void readProperty()
    {
        const auto cookie = xcb_get_property(m_connection, 1, m_window, m_atoms.property,
                                             XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4);
        const Reply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(m_connection, cookie, nullptr));
        xcb_flush(m_connection);
        if (!reply) {
            m_state = State::Failed;
            return;
        }
        const int length = xcb_get_property_value_length(reply.get());
        const auto* value = static_cast<const char*>(xcb_get_property_value(reply.get()));
        if (m_state == State::Waiting && reply->type == m_atoms.incr) {
            m_state = State::Receiving;
            return;
        }
        if (m_state == State::Receiving && length == 0) {
            m_state = State::Done;
            return;
        }
        m_type = reply->type;
        m_data.append(value, length);
        if (m_state == State::Waiting)
            m_state = State::Done;
    }

    xcb_connection_t* m_connection;
    const Atoms& m_atoms;
    xcb_window_t m_window;
    State m_state = State::Idle;
    xcb_atom_t m_selection = XCB_ATOM_NONE;
    xcb_atom_t m_target = XCB_ATOM_NONE;
    xcb_timestamp_t m_time = XCB_CURRENT_TIME;
    xcb_atom_t m_type = XCB_ATOM_NONE;
    QByteArray m_data;
};

// The text format to ask for among the formats a TARGETS answer lists, by the preference of
// Qt's own reading; none when it lists no text.
xcb_atom_t textTarget(const Atoms& atoms, const QByteArray& targets)
{
    const auto count = std::size_t(targets.size()) / sizeof(xcb_atom_t);
    std::vector<xcb_atom_t> offered(count);
    std::memcpy(offered.data(), targets.constData(), count * sizeof(xcb_atom_t));
    for (const xcb_atom_t wanted : {atoms.utf8String, atoms.textPlainUtf8,
                                    xcb_atom_t(XCB_ATOM_STRING), atoms.text, atoms.textPlain}) {
        if (wanted != XCB_ATOM_NONE &&
            std::find(offered.begin(), offered.end(), wanted) != offered.end())
            return wanted;
    }
    return XCB_ATOM_NONE;
}

// The answer's text: STRING is Latin-1, every other text format UTF-8.
QString decodedText(const Transfer& transfer)
{
    return transfer.type() == XCB_ATOM_STRING ? QString::fromLatin1(transfer.data())
                                              : QString::fromUtf8(transfer.data());
}

xcb_window_t createRequestorWindow(xcb_connection_t* connection)
{
    const xcb_window_t window = xcb_generate_id(connection);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE; // the parts of a large answer
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window,
                      xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root, -1, -1, 1, 1,
                      0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    return window;
}

// The first event number of XFixes, which tells of each new owner of a selection; 0 without it.
uint8_t startXFixes(xcb_connection_t* connection)
{
    const xcb_query_extension_reply_t* extension =
        xcb_get_extension_data(connection, &xcb_xfixes_id);
    if (!extension || !extension->present)
        return 0;
    const Reply<xcb_xfixes_query_version_reply_t> version(xcb_xfixes_query_version_reply(
        connection, xcb_xfixes_query_version(connection, 1, 0), nullptr));
    return version ? extension->first_event : 0;
}

bool onX11()
{
    return qGuiApp && qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
}

} // namespace

// The editor's own connection to the X server for other programs' selections. The clipboard is
// watched through XFixes: each new owner is asked for its formats and then its text, the answers
// arriving in the event loop. A paste asks on a second window and waits for the answer, up to the
// bound, on this connection only.
class ClipboardMonitor::X11Selections {
public:
    static std::unique_ptr<X11Selections> open(std::function<void(ClipboardOffer)> learnt)
    {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            return nullptr;
        }
        return std::unique_ptr<X11Selections>(new X11Selections(connection, std::move(learnt)));
    }

    ~X11Selections() { xcb_disconnect(m_connection); }

    // Asks the clipboard's owner now, as a new owner is asked.
    void refresh() { ask(XCB_CURRENT_TIME); }

    // The selection's text, waiting at most the paste bound; empty without an answer in time.
    QString text(xcb_atom_t selection)
    {
        const QDeadlineTimer deadline(PasteBoundMilliseconds);
        m_paste.start(selection, m_atoms.targets, XCB_CURRENT_TIME);
        if (!waitFor(m_paste, deadline))
            return {};
        const xcb_atom_t target = textTarget(m_atoms, m_paste.data());
        if (target == XCB_ATOM_NONE)
            return {};
        m_paste.start(selection, target, XCB_CURRENT_TIME);
        return waitFor(m_paste, deadline) ? decodedText(m_paste) : QString();
    }

    xcb_atom_t clipboardAtom() const { return m_atoms.clipboard; }

private:
    X11Selections(xcb_connection_t* connection, std::function<void(ClipboardOffer)> learnt)
        : m_connection(connection), m_atoms(internAtoms(connection)),
          m_watch(connection, m_atoms, createRequestorWindow(connection)),
          m_paste(connection, m_atoms, createRequestorWindow(connection)),
          m_xfixesEvent(startXFixes(connection)), m_learnt(std::move(learnt)),
          m_notifier(xcb_get_file_descriptor(connection), QSocketNotifier::Read)
    {
        if (m_xfixesEvent) {
            xcb_xfixes_select_selection_input(
                connection, createRequestorWindow(connection), m_atoms.clipboard,
                XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                    XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                    XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        }
        xcb_flush(connection);
        QObject::connect(&m_notifier, &QSocketNotifier::activated, [this] { handleEvents(); });
    }

    void ask(xcb_timestamp_t time)
    {
        m_askingForText = false;
        m_watch.start(m_atoms.clipboard, m_atoms.targets, time);
    }

    // Handles every event that has arrived, those read while waiting for a reply included.
    void handleEvents()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            const Reply<xcb_generic_event_t> owned(event);
            if (m_watch.handle(event)) {
                if (m_watch.finished())
                    watchAnswered();
            } else if (!m_paste.handle(event) && m_xfixesEvent &&
                       event->response_type == m_xfixesEvent + XCB_XFIXES_SELECTION_NOTIFY) {
                newOwner(reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event));
            }
        }
    }

    void newOwner(const xcb_xfixes_selection_notify_event_t* event)
    {
        if (event->owner != XCB_WINDOW_NONE) {
            ask(event->selection_timestamp);
            return;
        }
        m_watch.abandon();
        m_learnt({});
    }

    // The owner has listed its formats, or given its text, or refused.
    void watchAnswered()
    {
        if (m_askingForText) {
            const QString text = m_watch.succeeded() ? decodedText(m_watch) : QString();
            m_learnt({true, !text.isEmpty() && text.front() != QChar(u'\0')});
            return;
        }
        const xcb_atom_t target =
            m_watch.succeeded() ? textTarget(m_atoms, m_watch.data()) : xcb_atom_t(XCB_ATOM_NONE);
        if (target == XCB_ATOM_NONE) {
            m_learnt({});
            return;
        }
        m_askingForText = true;
        m_watch.start(m_watch.selection(), target, m_watch.time());
    }

    // Waits for the transfer's end without waiting past the deadline; the other events that
    // arrive meanwhile are handled as the event loop would.
    bool waitFor(Transfer& transfer, const QDeadlineTimer& deadline)
    {
        for (;;) {
            handleEvents();
            if (transfer.finished())
                return transfer.succeeded();
            const qint64 left = deadline.remainingTime();
            if (left <= 0 || xcb_connection_has_error(m_connection)) {
                transfer.abandon();
                return false;
            }
            pollfd readable{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            ::poll(&readable, 1, int(left));
        }
    }

    xcb_connection_t* m_connection;
    Atoms m_atoms;
    Transfer m_watch;
    Transfer m_paste;
    uint8_t m_xfixesEvent;
    bool m_askingForText = false;
    std::function<void(ClipboardOffer)> m_learnt;
    QSocketNotifier m_notifier;
};

namespace {

// Qt's own reading, for platforms where it never waits for another program.
ClipboardOffer qtClipboardOffer()
{
    const platform::ClipboardTextOffer offer = clipboardTextOffer();
    return {offer.offersText, !offer.text.isEmpty()};
}

// The clipboard mode whose data `data` is when another program owns it.
std::optional<QClipboard::Mode> otherProgramsMode(const QMimeData* data)
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    for (const QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
        const bool ours =
            mode == QClipboard::Clipboard ? clipboard->ownsClipboard() : clipboard->ownsSelection();
        if (!ours && clipboard->mimeData(mode) == data)
            return mode;
    }
    return std::nullopt;
}

} // namespace

ClipboardMonitor& ClipboardMonitor::instance()
{
    static auto* monitor = new ClipboardMonitor; // ends with the process, as its connection does
    return *monitor;
}

ClipboardMonitor::ClipboardMonitor()
{
    if (onX11())
        m_x11 = X11Selections::open([this](ClipboardOffer offer) { learn(offer); });
    if (m_x11) {
        m_x11->refresh();
        return;
    }
    m_offer = qtClipboardOffer();
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            [this] { learn(qtClipboardOffer()); });
}

ClipboardMonitor::~ClipboardMonitor() = default;

void ClipboardMonitor::refresh()
{
    if (m_x11)
        m_x11->refresh();
    else
        learn(qtClipboardOffer());
}

void ClipboardMonitor::learn(ClipboardOffer offer)
{
    m_offer = offer;
    Q_EMIT changed();
}

std::optional<bool> ClipboardMonitor::otherProgramOffersText(const QMimeData* data)
{
    const ClipboardMonitor& monitor = instance();
    if (!monitor.m_x11)
        return std::nullopt;
    const std::optional<QClipboard::Mode> mode = otherProgramsMode(data);
    if (!mode)
        return std::nullopt;
    return *mode == QClipboard::Selection || monitor.m_offer.offersText;
}

std::optional<QString> ClipboardMonitor::otherProgramText(const QMimeData* data)
{
    ClipboardMonitor& monitor = instance();
    if (!monitor.m_x11)
        return std::nullopt;
    const std::optional<QClipboard::Mode> mode = otherProgramsMode(data);
    if (!mode)
        return std::nullopt;
    return monitor.m_x11->text(*mode == QClipboard::Clipboard ? monitor.m_x11->clipboardAtom()
                                                              : xcb_atom_t(XCB_ATOM_PRIMARY));
}

} // namespace platform

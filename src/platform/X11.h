#pragma once

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QObject>

#include <chrono>
#include <functional>
#include <optional>

class QWidget;

// What X11 offers that Qt does not: a global hot key and the Caps Lock state.
namespace platform {

// The Caps Lock state from the X server; nothing when the program does not run on X11.
std::optional<bool> capsLockOn();

// Whether the connection to the X server has broken (the server went away); false when the
// program does not run on X11.
bool x11ConnectionBroken();

// Sends the requests queued on the X connection now rather than when the event loop next runs;
// nothing when the program does not run on X11.
void flushX11();

// Removes _NET_WM_WINDOW_OPACITY from a shown window, which makes it opaque as a window that
// never had the property; Qt itself only ever sets it, to 0xFFFFFFFF for an opaque window.
void removeWindowOpacity(QWidget* window);

// The frame the window manager puts around a new top-level window: asks for it
// (_NET_REQUEST_FRAME_EXTENTS) and waits for the answer at most `wait`. Nothing when the program
// does not run on X11, no window manager offers the request, or none answered in time.
std::optional<QMargins> requestFrameExtents(std::chrono::milliseconds wait);

// Calls back, from the event loop, when the window manager publishes a new frame for a
// top-level window (_NET_FRAME_EXTENTS). Qt reads the frame again after such a change, but its
// widgets learn of it only at their next move or resize, which may not come. Inert when the
// program does not run on X11.
class FrameExtentsWatch : public QObject, public QAbstractNativeEventFilter {
public:
    FrameExtentsWatch(QWidget* window, std::function<void()> changed);
    ~FrameExtentsWatch() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    // Calls back now for a change seen but not yet called back for.
    void callBackPending();

private:
    bool isFrameExtents(unsigned atom);

    QWidget* m_window;
    std::function<void()> m_changed;
    unsigned m_atomRequest = 0;     // the name's interning, asked for without waiting
    std::optional<unsigned> m_atom; // its answer, fetched when a property of the window changes
};

// A key grabbed on the root window that activates a window from wherever the focus is.
// hotKey is coded as the original desktop's window hot key: the virtual key in the low byte
// and the modifiers (Shift 1, Ctrl 2, Alt 4) in the high byte; Ctrl+Alt+A is 0x641.
class GlobalHotKey : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    GlobalHotKey(QWidget* window, int hotKey);
    ~GlobalHotKey() override;

    bool isGrabbed() const { return m_keycode != 0; }
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void grab(bool on);
    void activate(unsigned timestamp);

    QWidget* m_window;
    unsigned m_keycode = 0;
    unsigned m_modifiers = 0;
};

} // namespace platform

#include "desktop/WindowOptions.h"

#include "platform/X11.h"

#include <QWidget>
#include <QWindow>

namespace desktop {

namespace {

constexpr double TranslucentOpacity = 170.0 / 255.0;

} // namespace

void SetTopMost(QWidget* window, bool on)
{
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    // setWindowFlags would hide a shown window and create it again; changing the flags of the
    // native window asks the window manager for the state in place.
    window->overrideWindowFlags(flags);
    if (QWindow* handle = window->windowHandle())
        handle->setFlags(flags);
    platform::flushX11();
}

void SetTranslucent(QWidget* window, bool on)
{
    if (on) {
        window->setWindowOpacity(TranslucentOpacity);
        // The property is written on the window at once, but only sent when the event loop
        // runs.
        platform::flushX11();
        return;
    }
    // An opaque window is left alone; a translucent one loses the property altogether.
    if (window->windowOpacity() == 1.0)
        return;
    window->setWindowOpacity(1.0);
    platform::removeWindowOpacity(window);
}

void applyDialogTopMost(QWidget* dialog, bool mainOnTop)
{
    if (mainOnTop)
        SetTopMost(dialog, true);
}

} // namespace desktop

#include "platform/Form.h"

#include "platform/Conversions.h"
#include "platform/X11.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <stdexcept>

namespace platform {

namespace {

// X11 keeps window coordinates and sizes in 16 bits. A value beyond them is refused as an
// invalid property value, so that no settings file can hang the window manager.
constexpr double LargestCoordinate = 32767;

int coordinateInPixels(double twips)
{
    const double pixels = twips / twipsPerPixel();
    if (!(pixels >= -LargestCoordinate - 1 && pixels <= LargestCoordinate))
        throw std::out_of_range("window position out of range");
    return twipsToPixels(twips);
}

// As the desktop limits a window's size, a window never grows beyond the screens together; its
// pixels would only cost memory that nobody can see.
int sizeInPixels(double twips, int largest)
{
    const double pixels = twips / twipsPerPixel();
    if (!(pixels >= 0 && pixels <= LargestCoordinate))
        throw std::out_of_range("window size out of range");
    return std::clamp(twipsToPixels(twips), 1, std::max(1, largest));
}

} // namespace

Form::Form(QWidget* parent)
    : QWidget(parent, Qt::Window), m_menuBar(new QMenuBar(this)), m_client(new QWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(m_menuBar);
    layout->addWidget(m_client);
    m_client->installEventFilter(this);
    // However small a size the program asks for, the client area keeps a pixel each way: Qt never
    // shows a window of no width or height, and the user could neither see nor close it.
    m_client->setMinimumSize(1, 1);
    m_frameWatch = new FrameExtentsWatch(this, [this] { frameExtentsChanged(); });
}

// The frame as the window manager last published it. QWidget's frame geometry follows a new
// frame only at the window's next move or resize.
QMargins Form::windowFrame() const
{
    const QWindow* window = windowHandle();
    return window ? window->frameMargins() : QMargins();
}

QRect Form::outerGeometry() const
{
    return geometry().marginsAdded(windowFrame());
}

bool Form::frameKnown() const
{
    return testAttribute(Qt::WA_WState_Created) && isVisible() && !windowFrame().isNull();
}

// Before the window manager has framed the window, its outer geometry is the window itself,
// sized to the requested outer size by setSize().
double Form::Left() const
{
    return pixelsToTwips(outerGeometry().x());
}

double Form::Top() const
{
    return pixelsToTwips(outerGeometry().y());
}

double Form::Width() const
{
    return pixelsToTwips(outerGeometry().width());
}

double Form::Height() const
{
    return pixelsToTwips(outerGeometry().height());
}

void Form::setLeft(double left)
{
    move(coordinateInPixels(left), pos().y());
}

void Form::setTop(double top)
{
    move(pos().x(), coordinateInPixels(top));
}

void Form::setWidth(double width)
{
    setSize(width, Height());
}

void Form::setHeight(double height)
{
    setSize(Width(), height);
}

void Form::setSize(double width, double height)
{
    const QSize desktop = screen()->virtualSize();
    setOuterSize({sizeInPixels(width, desktop.width()), sizeInPixels(height, desktop.height())});
}

void Form::setOuterSize(QSize outer)
{
    // A size below the window's minimum would be enlarged by Qt as it shows the window, with the
    // place the window had before the window manager placed it: the window would move there.
    outer = outer.expandedTo(minimumSizeHint().grownBy(windowFrame()));
    m_awaitingRestoredFrame = false;
    if (frameKnown()) {
        m_pendingOuterSize = QSize();
        resizeOuter(outer);
        return;
    }
    // The frame is not known until the window manager has framed the window: size the
    // window as if it had none, and correct that once the frame is known.
    m_pendingOuterSize = outer;
    resize(outer);
}

void Form::applyPendingOuterSize()
{
    if (!m_pendingOuterSize.isValid() || m_awaitingRestoredFrame || !frameKnown())
        return;
    // A window shown maximised or minimised keeps the request for when it is restored: its
    // normal size is the one asked for, not the frameless guess. The restore reaches the window
    // as a state change, a move and a resize in no fixed order, and the frame is the normal one
    // only once the window has left the geometry it had in the other state.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) {
        m_otherStateGeometry = geometry();
        m_otherStateFrame = windowFrame();
        return;
    }
    if (geometry() == m_otherStateGeometry)
        return;
    // The window manager may publish the restored window's frame after its geometry: while the
    // frame is still the other state's, the request stays for the frame to come.
    m_awaitingRestoredFrame = !m_otherStateGeometry.isNull() && windowFrame() == m_otherStateFrame;
    const QSize outer = m_pendingOuterSize;
    if (!m_awaitingRestoredFrame)
        m_pendingOuterSize = QSize();
    resizeOuter(outer);
}

void Form::resizeOuter(QSize outer)
{
    resize(outer.shrunkBy(windowFrame()));
}

// A new frame changes the outer size, so it is a resize of the form, also when the window manager
// publishes it after the window's own resize (as it may on maximising). A frame published after
// the restore is the restored window's: a size asked for before is honoured with it.
void Form::frameExtentsChanged()
{
    if (!m_awaitingRestoredFrame) {
        applyPendingOuterSize();
    } else {
        const QSize outer = m_pendingOuterSize;
        m_pendingOuterSize = QSize();
        m_awaitingRestoredFrame = false;
        if (windowStateValue() == VbNormal)
            resizeOuter(outer);
    }
    onResize();
}

// Shown at the outer size guessed without a frame, the window would be drawn, framed, shrunk and
// drawn again. Where the window manager tells the frame before the window is first shown, the
// window is sized to fit it and drawn once; the size is still corrected once framed, should the
// frame differ from the one told.
void Form::setVisible(bool visible)
{
    if (visible && !isVisible() && m_pendingOuterSize.isValid() && windowStateValue() == VbNormal) {
        // Below the window's minimum, Qt would enlarge it as it shows it, and move it.
        if (const std::optional<QMargins> frame = requestFrameExtents(FrameAnswerWait))
            resize(m_pendingOuterSize.shrunkBy(*frame).expandedTo(minimumSizeHint()));
    }
    QWidget::setVisible(visible);
}

void Form::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    applyPendingOuterSize();
}

double Form::ScaleWidth() const
{
    return pixelsToTwips(m_client->width());
}

double Form::ScaleHeight() const
{
    return pixelsToTwips(m_client->height());
}

int Form::windowStateValue() const
{
    const Qt::WindowStates state = windowState();
    if (state & Qt::WindowMinimized)
        return VbMinimized;
    if (state & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return VbMaximized;
    return VbNormal;
}

void Form::setWindowStateValue(int state)
{
    switch (state) {
    case VbMinimized:
        // A maximised window stays maximised underneath, so that restoring it maximises it again.
        setWindowState(windowState() | Qt::WindowMinimized);
        break;
    case VbMaximized:
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        break;
    default:
        setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        break;
    }
}

void Form::restoreWindow()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
}

void Form::setMousePointer(int pointer)
{
    // The hourglass shows over every window of the program, as the busy pointer did.
    if (pointer == m_mousePointer)
        return;
    if (m_mousePointer == VbHourglass)
        QApplication::restoreOverrideCursor();
    if (pointer == VbHourglass)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    m_mousePointer = pointer;
}

void Form::showHourglassNow()
{
    setMousePointer(VbHourglass);
    flushX11();
}

void Form::dockTop(QWidget* bar)
{
    m_topBar = bar;
    bar->setParent(m_client);
    bar->installEventFilter(this);
    layoutDockedBars();
}

void Form::dockBottom(QWidget* bar)
{
    m_bottomBar = bar;
    bar->setParent(m_client);
    bar->installEventFilter(this);
    layoutDockedBars();
}

void Form::layoutDockedBars()
{
    const int width = m_client->width();
    if (m_topBar)
        m_topBar->setGeometry(0, 0, width, m_topBar->height());
    if (m_bottomBar) {
        const int height = m_bottomBar->height();
        m_bottomBar->setGeometry(0, m_client->height() - height, width, height);
    }
}

bool Form::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_client && event->type() == QEvent::Resize) {
        applyPendingOuterSize();
        layoutDockedBars();
        onResize();
    }
    return QWidget::eventFilter(watched, event);
}

void Form::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Minimising and restoring leave the client area's size alone but are resizes of the form.
    if (event->type() == QEvent::WindowStateChange) {
        applyPendingOuterSize();
        onResize();
    }
}

void Form::closeEvent(QCloseEvent* event)
{
    // A frame published just before the close is part of the size the Unload handler records.
    m_frameWatch->callBackPending();
    bool cancel = false;
    onUnload(cancel);
    if (cancel)
        event->ignore();
    else
        event->accept();
}

void placeControl(QWidget* control, double left, double top, double width, double height)
{
    control->setGeometry(twipsToPixels(left), twipsToPixels(top), std::max(0, twipsToPixels(width)),
                         std::max(0, twipsToPixels(height)));
}

double controlLeft(const QWidget* control)
{
    return pixelsToTwips(control->x());
}

double controlTop(const QWidget* control)
{
    return pixelsToTwips(control->y());
}

double controlWidth(const QWidget* control)
{
    return pixelsToTwips(control->width());
}

double controlHeight(const QWidget* control)
{
    return pixelsToTwips(control->height());
}

} // namespace platform

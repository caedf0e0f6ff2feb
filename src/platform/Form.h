#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <chrono>
#include <future>

class QMenuBar;

namespace platform {

class FrameExtentsWatch;

// Window states of a form.
enum WindowStateValue { VbNormal = 0, VbMinimized = 1, VbMaximized = 2 };
// Mouse pointers of a form.
enum MousePointerValue { VbDefault = 0, VbHourglass = 11 };

// A top-level window of the forms run time: a menu bar above a client area in which controls
// sit at twip positions. Left, Top, Width and Height are the outer frame, window manager
// frame included; ScaleWidth and ScaleHeight the client area below the menu bar. Bars docked
// to the top and bottom of the client area span its width and keep their own height.
class Form : public QWidget {
    Q_OBJECT

public:
    explicit Form(QWidget* parent = nullptr);

    QMenuBar* menuBar() const { return m_menuBar; }
    // The parent of the form's controls.
    QWidget* client() const { return m_client; }

    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    // Set the outer frame. Before the window manager has framed the window, its frame is not
    // known yet; the outer size is then honoured once the window has been framed. Positions and
    // sizes beyond X11's 16-bit range, and negative sizes, throw std::out_of_range as a refused
    // property value; a size larger than the desktop is reduced to it.
    void setLeft(double left);
    void setTop(double top);
    void setWidth(double width);
    void setHeight(double height);
    void setSize(double width, double height);

    double ScaleWidth() const;
    double ScaleHeight() const;

    int windowStateValue() const;
    void setWindowStateValue(int state);
    // As the desktop's restore command: a minimised window returns to the state it had before it
    // was minimised, maximised or normal.
    void restoreWindow();

    int mousePointer() const { return m_mousePointer; }
    void setMousePointer(int pointer);

    // Runs work that waits on the outside world (a file read or written) on a helper thread
    // and returns its result. The hourglass shows only once the work has lasted longer than a
    // person notices: loading the busy cursor costs more than reading a small file whole. The
    // work must touch no widget.
    template <typename Work> auto whileBusy(Work work) -> decltype(work())
    {
        auto task = std::async(std::launch::async, std::move(work));
        if (task.wait_for(HourglassDelay) == std::future_status::timeout) {
            const int pointer = m_mousePointer;
            showHourglassNow();
            task.wait();
            setMousePointer(pointer);
        }
        return task.get();
    }
    static constexpr std::chrono::milliseconds HourglassDelay{100};

    QString caption() const { return windowTitle(); }
    void setCaption(const QString& caption) { setWindowTitle(caption); }

    // Docks a bar along the top or the bottom edge of the client area.
    void dockTop(QWidget* bar);
    void dockBottom(QWidget* bar);

    // Closes the form as Unload does: the Unload handler may cancel.
    bool unload() { return close(); }

protected:
    // The Resize event: after every change of the client area's size or of the window state.
    virtual void onResize() {}
    // The Unload event; setting cancel keeps the window open.
    virtual void onUnload(bool& cancel) { Q_UNUSED(cancel); }

    void closeEvent(QCloseEvent* event) override;
    void setVisible(bool visible) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // The hourglass, sent to the display at once: the event loop is not running meanwhile.
    void showHourglassNow();
    QMargins windowFrame() const;
    QRect outerGeometry() const;
    bool frameKnown() const;
    void setOuterSize(QSize outer);
    void applyPendingOuterSize();
    void resizeOuter(QSize outer);
    void frameExtentsChanged();
    void layoutDockedBars();

    // How long the first show waits for the window manager to tell the frame: a window manager
    // answers at once, and one that does not is no reason to start slowly.
    static constexpr std::chrono::milliseconds FrameAnswerWait{50};

    QMenuBar* m_menuBar;
    QWidget* m_client;
    FrameExtentsWatch* m_frameWatch;
    QWidget* m_topBar = nullptr;
    QWidget* m_bottomBar = nullptr;
    QSize m_pendingOuterSize;   // honoured once the frame is known; invalid when none is pending
    QRect m_otherStateGeometry; // last seen while maximised or minimised with a size pending
    QMargins m_otherStateFrame; // the frame that went with it
    bool m_awaitingRestoredFrame = false; // restored with the other state's frame still on
    int m_mousePointer = VbDefault;
};

// Places a control in its parent's coordinates, in twips. Negative sizes count as zero.
void placeControl(QWidget* control, double left, double top, double width, double height);
double controlLeft(const QWidget* control);
double controlTop(const QWidget* control);
double controlWidth(const QWidget* control);
double controlHeight(const QWidget* control);

} // namespace platform

#include "app/ClipboardWatch.h"

#include "app/Form1.h"
#include "platform/ClipboardMonitor.h"
#include "platform/Toolbar.h"

#include <QGuiApplication>
#include <QPointer>

namespace app {

namespace {

constexpr int PasteButton = 8;

// The running watch: it lives as a child of the main window, so that it ends with the window
// at the latest.
class Watch : public QObject {
public:
    explicit Watch(Form1& form) : QObject(&form), m_form(form)
    {
        platform::ClipboardMonitor& monitor = platform::ClipboardMonitor::instance();
        connect(&monitor, &platform::ClipboardMonitor::changed, this,
                [this] { UpdatePasteButton(m_form); });
        // Some desktops tell only the focused program of a change: look again on activation.
        connect(qApp, &QGuiApplication::applicationStateChanged, this,
                [&monitor](Qt::ApplicationState state) {
                    if (state == Qt::ApplicationActive)
                        monitor.refresh();
                });
    }

private:
    Form1& m_form;
};

QPointer<Watch> watch;

} // namespace

void HookTextBox(Form1& form)
{
    UnhookTextBox();
    watch = new Watch(form);
}

void UpdatePasteButton(Form1& form)
{
    form.Toolbar1->button(PasteButton)
        .setEnabled(platform::ClipboardMonitor::instance().offer().hasText);
}

void UnhookTextBox()
{
    delete watch;
}

bool clipboardOffersText()
{
    return platform::ClipboardMonitor::instance().offer().offersText;
}

} // namespace app

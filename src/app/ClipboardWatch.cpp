#include "app/ClipboardWatch.h"

#include "app/Form1.h"
#include "platform/TextBox.h"
#include "platform/Toolbar.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

namespace app {

namespace {

constexpr int PasteButton = 8;

// The running watch: it lives as a child of the main window, so that it ends with the window
// at the latest, and with it what it knew of the clipboard.
class Watch : public QObject {
public:
    explicit Watch(Form1& form) : QObject(&form), m_form(form)
    {
        learnClipboard();
        connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
                &Watch::clipboardMayHaveChanged);
        // Some desktops tell only the focused program of a change: look again on activation.
        connect(qApp, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    if (state == Qt::ApplicationActive)
                        clipboardMayHaveChanged();
                });
    }

    // What the clipboard held at the last notification.
    bool offersText = false;
    bool hasText = false;

private:
    void learnClipboard()
    {
        const platform::ClipboardOffer offer = platform::clipboardOffer();
        offersText = offer.offersText;
        hasText = !offer.text.isEmpty();
    }

    void clipboardMayHaveChanged()
    {
        learnClipboard();
        UpdatePasteButton(m_form);
    }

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
    const bool hasText = watch ? watch->hasText : !platform::clipboardOffer().text.isEmpty();
    form.Toolbar1->button(PasteButton).setEnabled(hasText);
}

void UnhookTextBox()
{
    delete watch;
}

bool clipboardOffersText()
{
    return watch ? watch->offersText : platform::clipboardOffersText();
}

} // namespace app

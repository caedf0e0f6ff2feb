#include "app/ClipboardWatch.h"

#include "app/Form1.h"
#include "platform/TextBox.h"
#include "platform/Toolbar.h"

#include <QClipboard>
#include <QGuiApplication>

namespace app {

namespace {
QMetaObject::Connection clipboardChanged;
QMetaObject::Connection programActivated;
constexpr int PasteButton = 8;
} // namespace

void HookTextBox(Form1& form)
{
    UnhookTextBox();
    clipboardChanged = QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged,
                                        &form, [&form] { UpdatePasteButton(form); });
    // Some desktops tell only the focused program of a change: look again on activation.
    programActivated = QObject::connect(qApp, &QGuiApplication::applicationStateChanged, &form,
                                        [&form](Qt::ApplicationState state) {
                                            if (state == Qt::ApplicationActive)
                                                UpdatePasteButton(form);
                                        });
}

void UpdatePasteButton(Form1& form)
{
    form.Toolbar1->button(PasteButton).setEnabled(!platform::clipboardText().isEmpty());
}

void UnhookTextBox()
{
    QObject::disconnect(clipboardChanged);
    QObject::disconnect(programActivated);
}

} // namespace app

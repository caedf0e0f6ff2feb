#include "document/DocumentWindow.h"

#include "platform/Form.h"
#include "platform/StatusBar.h"

namespace document {

namespace {
DocumentWindow attached;
constexpr int PathPanel = 3;
} // namespace

void showDocumentName(const QString& title, const QString& panelText)
{
    attached.form->setCaption(QStringLiteral("QUILLPAD - ") + title);
    showPathPanel(panelText);
}

void showPathPanel(const QString& text)
{
    attached.statusBar->panel(PathPanel).setText(text);
}

void attachWindow(const DocumentWindow& window)
{
    attached = window;
}

const DocumentWindow& window()
{
    return attached;
}

} // namespace document

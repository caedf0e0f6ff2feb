#include "document/DocumentWindow.h"

#include "platform/Form.h"
#include "platform/Paths.h"
#include "platform/StatusBar.h"

namespace document {

namespace {
DocumentWindow attached;
constexpr int PathPanel = 3;
} // namespace

// A name or path whose bytes are not UTF-8 is shown as GBK, as the archive that made it meant.
void showDocumentName(const QString& title, const QString& panelText)
{
    attached.form->setCaption(QStringLiteral("QUILLPAD - ") + platform::readablePath(title));
    showPathPanel(platform::readablePath(panelText));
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

#include "document/SavePrompt.h"

#include "document/DocumentState.h"
#include "document/DocumentWindow.h"
#include "document/Recovery.h"
#include "document/Saving.h"
#include "platform/Host.h"
#include "platform/Paths.h"
#include "platform/TextBox.h"

namespace document {

namespace {
const QString NewDocumentName = QStringLiteral("新文档");
} // namespace

int TipSave()
{
    if (CurrentTitle.isEmpty())
        CurrentTitle = NewDocumentName;
    const int answer =
        platform::msgBox(QStringLiteral("文件 ") + platform::readablePath(CurrentTitle) +
                             QStringLiteral(" 已发生改变，要存盘吗？"),
                         platform::MbYesNoCancel | platform::MbIconExclamation);
    if (answer == platform::IdYes) {
        PromptSaveOk = SaveDocument();
        return platform::IdYes;
    }
    return answer == platform::IdNo ? platform::IdNo : platform::IdCancel;
}

void NewDocument()
{
    if (DocModified) {
        const int answer = TipSave();
        const bool goOn = answer == platform::IdNo || (answer == platform::IdYes && PromptSaveOk);
        if (!goOn)
            return;
    }
    window().text->setText(QString());
    DocModified = false;
    forgetUnsavedText();
    showDocumentName(NewDocumentName, NewDocumentName);
    CurrentFile.clear();
    CurrentTitle.clear();
}

void replaceDocument(const std::function<void()>& load)
{
    if (!DocModified) {
        load();
        DocModified = false;
        return;
    }
    const int answer = TipSave();
    if (answer == platform::IdCancel)
        return;
    if (answer == platform::IdYes && SaveAborted) {
        SaveAborted = false;
        return;
    }
    load();
}

} // namespace document

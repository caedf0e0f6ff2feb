#include "document/Opening.h"

#include "document/DocumentState.h"
#include "document/DocumentWindow.h"
#include "document/FileIo.h"
#include "document/Files.h"
#include "document/RecentFiles.h"
#include "document/Recovery.h"
#include "document/SavePrompt.h"
#include "platform/AnsiCodec.h"
#include "platform/Form.h"
#include "platform/Host.h"
#include "platform/Paths.h"
#include "platform/TextBox.h"

namespace document {

namespace {

// Decodes a document: bytes of value 0 are read as spaces.
QString decodeDocument(QByteArray bytes)
{
    bytes.replace('\0', ' ');
    return platform::ansiToText(bytes);
}

void showDocument(const QString& path, const QString& text)
{
    const DocumentWindow& shown = window();
    CurrentFile = TrimDialogPath(path);
    shown.text->setText(text);
    shown.text->setSelStart(0);
    DocModified = false;
    forgetUnsavedText();
    CurrentTitle = storedFileName(path);
    showDocumentName(CurrentTitle, path);
}

void reportReadFailure(const ReadResult& read)
{
    const QString message = read.status == ReadStatus::TooLarge
                                ? QStringLiteral("文件大小已超过64K")
                                : describeError(read.error);
    platform::msgBox(message, platform::MbIconExclamation);
}

// Says so when the last save of the file was interrupted while it was written in place: the file
// may be torn, and the complete earlier version is in the copy beside it. Yes puts that version
// into the document, marked changed, so that saving it makes the file whole again.
void offerInterruptedSaveCopy(const QString& path)
{
    const QString copy = interruptedSaveCopy(path);
    if (copy.isEmpty())
        return;
    const int answer = platform::msgBox(
        QStringLiteral("上次保存文件 ") + platform::readablePath(CurrentTitle) +
            QStringLiteral(" 时被中断，它现在的内容可能不完整。\n保存前的完整内容在：\n") +
            platform::readablePath(copy) + QStringLiteral("\n\n要改用保存前的内容吗？"),
        platform::MbYesNo | platform::MbIconExclamation);
    if (answer != platform::IdYes)
        return;
    const ReadResult read = readWholeFile(copy, MaxDocumentBytes);
    if (read.status != ReadStatus::Ok) {
        reportReadFailure(read);
        return;
    }
    window().text->setText(decodeDocument(read.bytes));
}

} // namespace

QStringList documentFilters()
{
    return {QStringLiteral("文本文件(*.txt)"), QStringLiteral("所有文件(*.*)")};
}

bool LoadDocument(const QString& path)
{
    if (!FileExists(path)) {
        platform::msgBox(QStringLiteral("文件不存在"), platform::MbIconExclamation);
        return false;
    }
    const ReadResult read =
        window().form->whileBusy([&] { return readWholeFile(path, MaxDocumentBytes); });
    if (read.status != ReadStatus::Ok) {
        reportReadFailure(read);
        return false;
    }
    showDocument(path, decodeDocument(read.bytes));
    addRecentFile(CurrentFile);
    offerInterruptedSaveCopy(CurrentFile);
    return true;
}

bool OpenDocument()
{
    const platform::FileDialogAnswer answer =
        platform::host().fileDialog({platform::FileDialogRequest::Open,
                                     QStringLiteral("打开文件"),
                                     documentFilters(),
                                     LastDialogFile,
                                     {}});
    if (!answer.accepted)
        return false;
    const QString path = TrimDialogPath(answer.path);
    LastDialogFile = path;
    return LoadDocument(path);
}

void openCommand()
{
    replaceDocument([] { OpenDocument(); });
}

void dropFiles(const QStringList& paths)
{
    if (paths.isEmpty() || !FileExists(paths.first()))
        return;
    const QString first = paths.first();
    replaceDocument([&] { LoadDocument(first); });
}

} // namespace document

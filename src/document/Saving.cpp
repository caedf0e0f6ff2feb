#include "document/Saving.h"

#include "document/DocumentState.h"
#include "document/DocumentWindow.h"
#include "document/FileIo.h"
#include "document/Files.h"
#include "document/Opening.h"
#include "document/Recovery.h"
#include "platform/AnsiCodec.h"
#include "platform/Form.h"
#include "platform/Host.h"
#include "platform/Paths.h"
#include "platform/TextBox.h"

namespace document {

namespace {

// Asks for a path with a save dialog; empty when the dialog was cancelled. The text filter adds
// ".txt" to a name that does not end in it.
QString askForPath(const QString& title)
{
    const platform::FileDialogRequest request{platform::FileDialogRequest::Save,
                                              title,
                                              documentFilters(),
                                              LastDialogFile,
                                              {QStringLiteral(".txt"), QString()}};
    const platform::FileDialogAnswer answer = platform::host().fileDialog(request);
    if (!answer.accepted)
        return {};
    const QString path = TrimDialogPath(answer.path);
    LastDialogFile = path;
    return platform::withExtension(path, request.addedExtensions.value(answer.filterIndex - 1));
}

// The file last told to be too large to open again: saving it again says nothing new.
QString toldTooLarge;

// The text is the user's and is saved whatever its size, but opening refuses the file later: say
// so when it is written, once for each file, so that the refusal is no surprise.
void tellWhenTooLargeToOpen(const QString& path, qsizetype size)
{
    if (size <= MaxDocumentBytes || path == toldTooLarge)
        return;
    toldTooLarge = path;
    platform::msgBox(
        QStringLiteral("文件 ") + platform::readablePath(storedFileName(path)) +
            QStringLiteral(" 已保存，但大小已超过64K：QUILLPAD 只能打开不超过64K的文件，"
                           "以后将无法再打开它。"),
        platform::MbIconExclamation);
}

} // namespace

bool WriteDocument(const QString& path)
{
    const QByteArray bytes = platform::textToAnsi(window().text->text());
    const int error = window().form->whileBusy([&] { return writeWholeFile(path, bytes); });
    if (error == 0) {
        tellWhenTooLargeToOpen(path, bytes.size());
        return true;
    }
    platform::msgBox(QStringLiteral("保存文件 ") + platform::readablePath(storedFileName(path)) +
                         QStringLiteral(" 时出错"),
                     platform::MbIconExclamation, QStringLiteral("提示"));
    SaveAborted = true;
    return false;
}

bool SaveDocument()
{
    if (!CurrentFile.isEmpty()) {
        if (!WriteDocument(CurrentFile))
            return false;
        DocModified = false;
        SaveAborted = false;
        forgetUnsavedText();
        return true;
    }
    const QString path = askForPath(QStringLiteral("保存文件"));
    if (path.isEmpty()) {
        SaveAborted = true;
        return false;
    }
    CurrentFile = path; // kept even when the write fails, so the next save goes there
    if (!WriteDocument(CurrentFile))
        return false;
    DocModified = false;
    CurrentTitle = storedFileName(CurrentFile);
    showDocumentName(CurrentTitle, CurrentFile);
    SaveAborted = false;
    forgetUnsavedText();
    return true;
}

bool SaveDocumentAs()
{
    SaveAsPath = askForPath(QStringLiteral("文件另存为"));
    if (SaveAsPath.isEmpty()) {
        SaveAborted = true;
        return false;
    }
    return WriteDocument(SaveAsPath);
}

} // namespace document

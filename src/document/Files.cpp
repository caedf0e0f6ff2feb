#include "document/Files.h"

#include "platform/Paths.h"

#include <QFileInfo>

#include <sys/stat.h>

namespace document {

bool FileExists(const QString& path)
{
    struct stat info {};
    return !path.isEmpty() && ::stat(platform::pathToBytes(path).constData(), &info) == 0 &&
           !S_ISDIR(info.st_mode);
}

QString TrimDialogPath(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

QString storedFileName(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() ? info.fileName() : QString();
}

} // namespace document

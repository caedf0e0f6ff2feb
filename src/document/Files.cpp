#include "document/Files.h"

#include <QFileInfo>

namespace document {

bool FileExists(const QString& path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() && !info.isDir();
}

} // namespace document

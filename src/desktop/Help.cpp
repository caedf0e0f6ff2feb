#include "desktop/Help.h"

#include "document/Files.h"
#include "platform/Host.h"
#include "platform/Paths.h"

namespace desktop {

namespace {

// Viewers take their file's name as text, and xCHM (as any wxWidgets program) drops an argument
// that is not UTF-8 and reads "$NAME" in a file name as an environment variable: a help file
// in a folder so named goes to them through a link with a plain name in the editor's data
// folder.
QString pathForViewers(const QString& path)
{
    const QString dataHome = platform::host().dataHome();
    const bool plain =
        QString::fromUtf8(platform::pathToBytes(path)) == path && !path.contains(u'$');
    if (plain || dataHome.isEmpty())
        return path;
    const QString ownFolder = dataHome + QStringLiteral("/quillpad");
    const QString link = ownFolder + QStringLiteral("/Help.chm");
    return platform::makePrivateFolders(ownFolder) && platform::keepSymbolicLink(link, path) ? link
                                                                                             : path;
}

} // namespace

void openHelpFile()
{
    platform::Host& host = platform::host();
    const QString path = host.appFolder() + QStringLiteral("/Help.chm");
    if (document::FileExists(path))
        host.openWithDesktop(pathForViewers(path));
    else
        platform::msgBox(QStringLiteral("找不到帮助文件 Help.chm "), platform::MbIconExclamation);
}

} // namespace desktop

#include "desktop/Help.h"

#include "document/Files.h"
#include "platform/Host.h"

namespace desktop {

void openHelpFile()
{
    platform::Host& host = platform::host();
    const QString path = host.appFolder() + QStringLiteral("/Help.chm");
    if (document::FileExists(path))
        host.openWithDesktop(path);
    else
        platform::msgBox(QStringLiteral("找不到帮助文件 Help.chm "), platform::MbIconExclamation);
}

} // namespace desktop

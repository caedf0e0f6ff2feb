#include "platform/ImageList.h"

#include <QGuiApplication>

namespace platform {

ImageList::ImageList(QStringList resourcePaths)
    : m_paths(std::move(resourcePaths)), m_icons(m_paths.size())
{
}

QIcon ImageList::picture(int index) const
{
    if (index < 1 || index > count())
        return {};
    QIcon& icon = m_icons[index - 1];
    if (icon.isNull()) {
        const QString& path = m_paths[index - 1];
        icon.addFile(path, QSize(16, 16));
        // The larger picture is decoded only for a screen that shows it.
        if (qApp->devicePixelRatio() > 1) {
            QString hiDpi = path;
            hiDpi.insert(hiDpi.lastIndexOf(u'.'), QStringLiteral("@2x"));
            icon.addFile(hiDpi, QSize(32, 32));
        }
    }
    return icon;
}

} // namespace platform

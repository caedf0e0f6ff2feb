#include "platform/Host.h"

#include <cassert>

namespace platform {

namespace {
Host* currentHost = nullptr;
}

Host& host()
{
    assert(currentHost && "no platform host installed");
    return *currentHost;
}

void setHost(Host* newHost)
{
    currentHost = newHost;
}

QString withExtension(const QString& path, const QString& extension)
{
    return path.endsWith(extension, Qt::CaseInsensitive) ? path : path + extension;
}

int msgBox(const QString& text, int style, const QString& title)
{
    return host().messageBox(text, style, title);
}

} // namespace platform

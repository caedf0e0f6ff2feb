#include "document/RecentFiles.h"

#include "document/DocumentWindow.h"
#include "document/Opening.h"
#include "document/SavePrompt.h"
#include "platform/MenuItem.h"

namespace document {

namespace {

// A menu caption shows a path as it is: an ampersand is not a mnemonic.
QString captionOf(const QString& path)
{
    return QString(path).replace(u'&', QStringLiteral("&&"));
}

QString pathOf(const QString& caption)
{
    return QString(caption).replace(QStringLiteral("&&"), QStringLiteral("&"));
}

} // namespace

bool IsRecentFile(const QString& path)
{
    for (int slot = 1; slot <= RecentSlots; ++slot) {
        if (RecentFiles[slot] == path && !path.isEmpty())
            return true;
    }
    return false;
}

void PushRecentFile(const QString& path)
{
    for (int slot = 1; slot < RecentSlots; ++slot)
        RecentFiles[slot] = RecentFiles[slot + 1];
    RecentFiles[RecentSlots] = path;
}

void addRecentFile(const QString& path)
{
    if (IsRecentFile(path))
        return;
    if (RecentCount < RecentSlots)
        RecentFiles[++RecentCount] = path;
    else
        PushRecentFile(path);
    RebuildRecentMenu();
}

void RebuildRecentMenu()
{
    platform::MenuControlArray& menu = *window().recentMenu;
    for (int index = menu.upperBound(); index >= 1; --index)
        menu.unload(index);
    int element = 0;
    for (int slot = RecentSlots; slot >= 1; --slot) {
        if (RecentFiles[slot].isEmpty())
            continue;
        platform::MenuItem* item = menu.load(++element);
        item->setText(captionOf(RecentFiles[slot]));
        item->setVisible(true);
        window().recentSeparator->setVisible(true);
    }
}

void openRecentFile(int index)
{
    const platform::MenuItem* item = window().recentMenu->item(index);
    if (!item)
        return;
    const QString path = pathOf(item->text());
    replaceDocument([&] { LoadDocument(path); });
}

void resetRecentFiles()
{
    RecentFiles.fill(QString());
    RecentCount = 0;
}

} // namespace document

#include "document/RecentFiles.h"

#include "document/DocumentWindow.h"
#include "document/Opening.h"
#include "document/SavePrompt.h"
#include "platform/MenuItem.h"
#include "platform/Paths.h"

namespace document {

namespace {

// A menu caption shows a path as a person reads it: an ampersand is not a mnemonic, and a name
// that is not UTF-8 is read as GBK. The path itself stays in its slot.
QString captionOf(const QString& path)
{
    return platform::readablePath(path).replace(u'&', QStringLiteral("&&"));
}

// The slot that the menu shows as element `index`: the newest filled slot first.
int slotOfElement(int index)
{
    int element = 0;
    for (int slot = RecentSlots; slot >= 1; --slot) {
        if (!RecentFiles[slot].isEmpty() && ++element == index)
            return slot;
    }
    return 0;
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
    const int slot = slotOfElement(index);
    if (slot == 0)
        return;
    const QString path = RecentFiles[slot];
    replaceDocument([&] { LoadDocument(path); });
}

void resetRecentFiles()
{
    RecentFiles.fill(QString());
    RecentCount = 0;
}

} // namespace document

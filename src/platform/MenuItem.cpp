#include "platform/MenuItem.h"

#include <QMenu>

namespace platform {

MenuItem::MenuItem(QMenu* menu, const QString& caption, const QKeySequence& shortcut)
    : QAction(caption, menu)
{
    setShortcut(shortcut);
    setShortcutContext(Qt::WindowShortcut);
    menu->addAction(this);
    // QAction flips a checkable item before it says it was triggered; put the mark back so
    // that the handler sees it as the user saw it.
    connect(this, &QAction::triggered, this, [this](bool nowChecked) {
        if (isCheckable())
            setChecked(!nowChecked);
        click();
    });
}

void MenuItem::click()
{
    if (m_handler)
        m_handler();
}

void MenuItem::setCheckedMark(bool on)
{
    setCheckable(true);
    setChecked(on);
}

QAction* addSeparator(QMenu* menu)
{
    return menu->addSeparator();
}

MenuControlArray::MenuControlArray(QMenu* menu, const QString& caption) : m_menu(menu)
{
    auto* first = new MenuItem(menu, caption);
    connectElement(first);
    m_items.append(first);
}

MenuItem* MenuControlArray::item(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

MenuItem* MenuControlArray::load(int index)
{
    if (index != m_items.size())
        return item(index);
    auto* element = new MenuItem(m_menu, m_items.first()->text());
    // Place it after the last element rather than at the end of the menu.
    m_menu->removeAction(element);
    const QList<QAction*> actions = m_menu->actions();
    const qsizetype last = actions.indexOf(m_items.last());
    m_menu->insertAction(last + 1 < actions.size() ? actions[last + 1] : nullptr, element);
    connectElement(element);
    m_items.append(element);
    return element;
}

void MenuControlArray::unload(int index)
{
    if (index <= 0 || index >= m_items.size())
        return;
    MenuItem* element = m_items.takeAt(index);
    m_menu->removeAction(element);
    element->deleteLater();
}

void MenuControlArray::connectElement(MenuItem* element)
{
    element->onClick([this, element] {
        if (m_handler)
            m_handler(int(m_items.indexOf(element)));
    });
}

} // namespace platform

#pragma once

#include <QAction>
#include <QKeySequence>
#include <QList>

#include <functional>

class QMenu;

namespace platform {

// A menu item of the forms run time. Unlike a checkable QAction, choosing an item never
// flips its check mark by itself: the Click handler decides. Its shortcut is an accelerator
// of the window that works while the window is active and the item is enabled.
class MenuItem : public QAction {
    Q_OBJECT

public:
    MenuItem(QMenu* menu, const QString& caption, const QKeySequence& shortcut = {});

    // Runs the Click handler, as choosing the item does.
    void click();
    void onClick(std::function<void()> handler) { m_handler = std::move(handler); }

    bool checked() const { return isChecked(); }
    // Shows or removes the check mark.
    void setCheckedMark(bool on);

private:
    std::function<void()> m_handler;
};

// Adds a separator ("-") to a menu.
QAction* addSeparator(QMenu* menu);

// A control array of menu items: element 0 comes from the design; further elements are
// loaded at run time right after the last one, and unloaded again.
class MenuControlArray {
public:
    MenuControlArray(QMenu* menu, const QString& caption);

    MenuItem* item(int index) const;
    int upperBound() const { return int(m_items.size()) - 1; }
    // Loads element `index` (the next one) with the caption of element 0; it starts visible.
    MenuItem* load(int index);
    void unload(int index);
    // Clicks of every element arrive here with the element's index.
    void onClick(std::function<void(int)> handler) { m_handler = std::move(handler); }

private:
    void connectElement(MenuItem* element);

    QMenu* m_menu;
    QList<MenuItem*> m_items;
    std::function<void(int)> m_handler;
};

} // namespace platform

/*
 * Shows a tree of menu items as a Qt menu and gives back the item chosen. fillMenu builds the menu
 * level by level and notes which item each action stands for; PopUpMenu looks the answer up there.
 */
#include "framework/ui/ContextMenu.h"

#include "framework/ui/Menu.h"

#include <QAction>
#include <QMenu>
#include <QWidget>
#include <map>

namespace {

// The Qt menu of a contextual menu's items, each action named after its
// item.
void fillMenu(QMenu *menu, const Ref<MenuItem> &base, std::map<QAction *, Ref<MenuItem>> &items) {
    for (int i = 0; i < base->Count(); ++i) {
        Ref<MenuItem> item = base->Item(i);
        if (item->IsSeparator()) {
            menu->addSeparator();
            continue;
        }
        const QString text = item->ShownText();
        if (item->Count() > 0) {
            QMenu *sub = menu->addMenu(text);
            sub->setObjectName(item->Name);
            fillMenu(sub, item, items);
            continue;
        }
        QAction *a = menu->addAction(text);
        a->setObjectName(item->Name);
        // Only a checked item is made checkable, so the others are plain actions.
        a->setCheckable(item->Checked);
        a->setChecked(item->Checked);
        items[a] = item;
    }
}

} // namespace

namespace detail {

Ref<MenuItem> PopUpMenu(QWidget *over, QPoint pos, const Ref<MenuItem> &base) {
    QMenu menu(over);
    menu.setObjectName(QStringLiteral("ContextualMenu"));
    std::map<QAction *, Ref<MenuItem>> items;
    fillMenu(&menu, base, items);
    // Waits until the menu closes. When it is dismissed exec gives null, which is not in the map,
    // so the result is an empty Ref.
    QAction *chosen = menu.exec(over->mapToGlobal(pos));
    auto it = items.find(chosen);
    return it == items.end() ? Ref<MenuItem>() : it->second;
}

} // namespace detail

/*
 * Turns a flat menu table into nested Qt menus in one pass, with each item bound to its command on
 * the window and each new action or submenu parented to the menu it appears in.
 */
#include "ui/framework/menu_builder.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include "ui/framework/command_bridge.h"

namespace tactivo {

QString MenuItemText(const QString& text, const QString& shortcut) {
    return shortcut.isEmpty() ? text : QStringLiteral("%1\t%2").arg(text, shortcut);
}

void AppendMenuEntries(QWidget& menu, const std::vector<MenuEntry>& entries, LDialog& window,
                       const ShortcutLookup& shortcuts) {
    // The innermost open menu is at the back. For Submenu, item, SubmenuEnd, item, the stack grows
    // to two, takes the first item, shrinks to one, and the last item lands in menu itself.
    std::vector<QWidget*> open{&menu};
    for (const MenuEntry& entry : entries) {
        QWidget* current = open.back();
        if (entry.text.isEmpty()) {
            if (entry.command == kMenuEnd) {
                if (open.size() > 1) open.pop_back();
                continue;
            }
            auto* separator = new QAction(current);
            separator->setSeparator(true);
            current->addAction(separator);
            continue;
        }
        if (entry.command < 0) {
            auto* submenu = new QMenu(entry.text, current);
            current->addAction(submenu->menuAction());
            open.push_back(submenu);
            continue;
        }
        auto* action = new QAction(
            MenuItemText(entry.text, shortcuts ? shortcuts(entry.command) : QString()), current);
        BindCommand(window, action, entry.command);
        current->addAction(action);
    }
}

}  // namespace tactivo

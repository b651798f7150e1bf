#pragma once

#include <QString>
#include <climits>
#include <functional>
#include <vector>

class QWidget;

namespace tactivo {

class LDialog;

// One line of a menu table. Tables are walked in order: an entry without text is a
// separator (or, with kMenuEnd, the end of the open submenu); a negative command opens a
// submenu that takes the following entries up to its end; any other entry is an item whose
// command goes to the window, with its shortcut name after a tab when it has one.
struct MenuEntry {
    int command = 0;
    QString text;
};

inline constexpr int kSubmenu = -1;
inline constexpr int kMenuEnd = INT_MIN;

inline MenuEntry MenuItem(int command, const QString& text) { return {command, text}; }
inline MenuEntry MenuSeparator() { return {0, {}}; }
inline MenuEntry Submenu(const QString& text) { return {kSubmenu, text}; }
inline MenuEntry SubmenuEnd() { return {kMenuEnd, {}}; }

// The shortcut name of a command, or empty.
using ShortcutLookup = std::function<QString(int command)>;

// Appends the table to menu (a QMenu or QMenuBar), binding each item to its command on
// window.
void AppendMenuEntries(QWidget& menu, const std::vector<MenuEntry>& entries, LDialog& window,
                       const ShortcutLookup& shortcuts);

// "text\tshortcut", or the text alone.
QString MenuItemText(const QString& text, const QString& shortcut);

}  // namespace tactivo

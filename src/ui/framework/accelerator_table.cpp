/*
 * Maps keys to commands and commands to shortcut text by scanning one list in order, so the
 * earliest of duplicate entries wins.
 */
#include "ui/framework/accelerator_table.h"
#include "ui/framework/qt_text.h"

#include "ui/framework/l_dialog.h"

namespace tactivo {

std::optional<int> AcceleratorTable::Lookup(KeyCode key) const {
    for (const auto& e : entries_) {
        if (e.key == key) return e.command;
    }
    return std::nullopt;
}

QString AcceleratorTable::ShortcutFor(int command) const {
    for (const auto& e : entries_) {
        if (e.command == command) return ShortcutName(e.key);
    }
    return {};
}

QString ShortcutName(KeyCode key) {
    QString name;
    if (key & kKeyCtrl) name += Tr("AcceleratorTable", "Ctrl+");
    if (key & kKeyAlt) name += Tr("AcceleratorTable", "Alt+");
    if (key & kKeyShift) name += Tr("AcceleratorTable", "Shift+");
    // With the modifier bits masked off, Ctrl+Shift+S passes only S to KeyName.
    return name + KeyName(key & ~kKeyModifierMask);
}

bool AcceleratorKeyHandler::OnKeyDown(KeyCode key) {
    // The table is held by reference: it must outlive this handler, and later appends count.
    const auto command = table_.Lookup(key);
    if (!command) return false;
    window_.SendCommand(*command);
    return true;
}

}  // namespace tactivo

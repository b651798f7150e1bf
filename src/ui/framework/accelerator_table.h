#pragma once

#include <QString>
#include <initializer_list>
#include <optional>
#include <vector>

#include "ui/framework/key_handler.h"

namespace tactivo {

struct Accelerator {
    KeyCode key;  // with modifier flags
    int command;
};

// A window's keyboard shortcuts, in lookup order. Menus and toolbars read it for the
// shortcut names they show; the window's key handler looks keys up in it.
class AcceleratorTable {
public:
    AcceleratorTable() = default;
    AcceleratorTable(std::initializer_list<Accelerator> entries) : entries_(entries) {}

    void Append(Accelerator entry) { entries_.push_back(entry); }
    // The command of the first entry whose key and modifiers match exactly.
    std::optional<int> Lookup(KeyCode key) const;
    // The shortcut name of the first entry for the command; empty if it has none.
    QString ShortcutFor(int command) const;
    const std::vector<Accelerator>& Entries() const { return entries_; }

private:
    std::vector<Accelerator> entries_;
};

// "Ctrl+", "Alt+", "Shift+" as held, in that order, then the key's name.
QString ShortcutName(KeyCode key);

// The usual key handler of a window with a shortcut table: a first key-down that the table
// knows becomes that command (code 0) sent to the window. Repeats are not looked up.
class AcceleratorKeyHandler : public LKeyHandler {
public:
    AcceleratorKeyHandler(LDialog& window, const AcceleratorTable& table)
        : window_(window), table_(table) {}
    bool OnKeyDown(KeyCode key) override;

private:
    LDialog& window_;
    const AcceleratorTable& table_;
};

}  // namespace tactivo

/*
 * Checks the conversions around KeyCode, a virtual key combined with modifier flags: from code to
 * display name, from Qt key event to code, and between code and command id through
 * AcceleratorTable. The first two run once per row of a value list, the last on a small table
 * built in the test.
 */
#include <QKeyEvent>
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "ui/framework/accelerator_table.h"
#include "ui/framework/virtual_keys.h"

namespace tactivo {
namespace {

struct NameCase {
    KeyCode key;
    const char* name;
};

class ShortcutNames : public testing::TestWithParam<NameCase> {};

TEST_P(ShortcutNames, ModifiersInOrderThenTheKey) {
    EXPECT_EQ(ShortcutName(GetParam().key).toStdString(), GetParam().name);
}

// The name has Ctrl, Alt, Shift in that order, however the flags were combined: kKeyShift |
// kKeyAlt | kKeyCtrl | '1' gives "Ctrl+Alt+Shift+1". Letter accepts a lower-case letter, and 's'
// is shown as S.
INSTANTIATE_TEST_SUITE_P(
    Keys, ShortcutNames,
    testing::Values(NameCase{kKeyCtrl | vk::Letter('s'), "Ctrl+S"},
                    NameCase{kKeyAlt | kKeyShift | vk::kF4, "Alt+Shift+F4"},
                    NameCase{kKeyShift | kKeyAlt | kKeyCtrl | '1', "Ctrl+Alt+Shift+1"},
                    NameCase{vk::kF9, "F9"}, NameCase{vk::kSpace, "Space"},
                    NameCase{vk::kReturn, "Enter"}, NameCase{kKeyAlt | vk::kReturn, "Alt+Enter"},
                    NameCase{vk::kDelete, "Delete"}, NameCase{vk::kPause, "Pause"},
                    NameCase{vk::kNext, "Page Down"}),
    [](const auto& info) {
        std::string name;
        // Test names may hold just letters, digits and underscores, so "Page Down" becomes
        // "Page_Down". The cast is needed because isalnum is undefined for negative char values.
        for (const char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

struct EventCase {
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    KeyCode key;
};

class KeysFromEvents : public testing::TestWithParam<EventCase> {};

TEST_P(KeysFromEvents, CarryCodeAndModifierFlags) {
    // The event carries no text, so the code has to come from the key and the modifiers alone.
    const QKeyEvent event(QEvent::KeyPress, GetParam().qtKey, GetParam().modifiers);
    EXPECT_EQ(KeyFromEvent(event), GetParam().key);
}

// The keypad flag chooses the code but is not part of it: Key_Minus gives kSubtract with the flag
// and 0xBD without. A key Qt does not know gives 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeysFromEvents,
    testing::Values(EventCase{Qt::Key_S, Qt::ControlModifier, kKeyCtrl | 'S'},
                    EventCase{Qt::Key_F4, Qt::AltModifier | Qt::ShiftModifier, kKeyAlt | kKeyShift | vk::kF4},
                    EventCase{Qt::Key_Space, Qt::NoModifier, vk::kSpace},
                    // Shift+1 arrives as "!" but stays the key 1 with Shift.
                    EventCase{Qt::Key_Exclam, Qt::ShiftModifier, kKeyShift | '1'},
                    // The keypad's + and - are keys of their own.
                    EventCase{Qt::Key_Plus, Qt::KeypadModifier, vk::kAdd},
                    EventCase{Qt::Key_Minus, Qt::KeypadModifier, vk::kSubtract},
                    EventCase{Qt::Key_Minus, Qt::NoModifier, 0xBD},
                    EventCase{Qt::Key_unknown, Qt::NoModifier, 0}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(AcceleratorTable, LookupNeedsTheExactModifiersAndTakesTheFirstEntry) {
    // Ctrl+S is entered twice; the lookup stops at 1003 and does not get to 7.
    const AcceleratorTable table{{vk::kSpace, 104}, {kKeyCtrl | 'S', 1003}, {kKeyCtrl | 'S', 7}};
    EXPECT_EQ(table.Lookup(kKeyCtrl | 'S'), 1003);
    // A miss is nullopt and not an id of 0. Both a missing and an additional modifier count as a
    // miss.
    EXPECT_EQ(table.Lookup('S'), std::nullopt);
    EXPECT_EQ(table.Lookup(kKeyCtrl | kKeyShift | 'S'), std::nullopt);
    // The reverse direction, from id to shortcut name; an id without an entry gives an empty
    // string.
    EXPECT_EQ(table.ShortcutFor(104).toStdString(), "Space");
    EXPECT_TRUE(table.ShortcutFor(5).isEmpty());
}

}  // namespace
}  // namespace tactivo

/*
 * Translates Qt key events into virtual-key codes with modifier flags, and codes back into names.
 * KeyFromEvent passes the event's key and keypad flag to VirtualKeyFromQt, which computes letters,
 * digits and function keys from their ranges and looks the others up in two constant tables, then
 * adds the flags. KeyName reads the same tables the other way, by code.
 */
#include "ui/framework/virtual_keys.h"
#include "ui/framework/qt_text.h"

#include <QKeyEvent>
#include <array>

namespace tactivo {

namespace {

// Each Qt key has one row, so a lookup by key can stop at its first hit. Codes do repeat:
// Key_Comma and Key_Less both give 0xBC.
struct KeyRow {
    int qt;
    KeyCode code;
    const char* name;  // null: named as its character
};

// The one table between Qt's keys and the codes the windows use. Shifted symbols map back
// to the key that carries them on a US keyboard, so Shift+1 stays key '1' with Shift.
constexpr std::array kKeys = {
    KeyRow{Qt::Key_Backspace, vk::kBack, QT_TRANSLATE_NOOP("VirtualKeys", "Backspace")},
    KeyRow{Qt::Key_Tab, vk::kTab, QT_TRANSLATE_NOOP("VirtualKeys", "Tab")},
    KeyRow{Qt::Key_Backtab, vk::kTab, QT_TRANSLATE_NOOP("VirtualKeys", "Tab")},
    KeyRow{Qt::Key_Return, vk::kReturn, QT_TRANSLATE_NOOP("VirtualKeys", "Enter")},
    KeyRow{Qt::Key_Enter, vk::kReturn, QT_TRANSLATE_NOOP("VirtualKeys", "Enter")},
    KeyRow{Qt::Key_Shift, vk::kShift, QT_TRANSLATE_NOOP("VirtualKeys", "Shift")},
    KeyRow{Qt::Key_Control, vk::kControl, QT_TRANSLATE_NOOP("VirtualKeys", "Ctrl")},
    KeyRow{Qt::Key_Alt, vk::kMenu, QT_TRANSLATE_NOOP("VirtualKeys", "Alt")},
    KeyRow{Qt::Key_Pause, vk::kPause, nullptr},  // no layout name: called "Pause" below
    KeyRow{Qt::Key_CapsLock, 0x14, QT_TRANSLATE_NOOP("VirtualKeys", "Caps Lock")},
    KeyRow{Qt::Key_Escape, vk::kEscape, QT_TRANSLATE_NOOP("VirtualKeys", "Esc")},
    KeyRow{Qt::Key_Space, vk::kSpace, QT_TRANSLATE_NOOP("VirtualKeys", "Space")},
    KeyRow{Qt::Key_PageUp, vk::kPrior, QT_TRANSLATE_NOOP("VirtualKeys", "Page Up")},
    KeyRow{Qt::Key_PageDown, vk::kNext, QT_TRANSLATE_NOOP("VirtualKeys", "Page Down")},
    KeyRow{Qt::Key_End, vk::kEnd, QT_TRANSLATE_NOOP("VirtualKeys", "End")},
    KeyRow{Qt::Key_Home, vk::kHome, QT_TRANSLATE_NOOP("VirtualKeys", "Home")},
    KeyRow{Qt::Key_Left, vk::kLeft, QT_TRANSLATE_NOOP("VirtualKeys", "Left")},
    KeyRow{Qt::Key_Up, vk::kUp, QT_TRANSLATE_NOOP("VirtualKeys", "Up")},
    KeyRow{Qt::Key_Right, vk::kRight, QT_TRANSLATE_NOOP("VirtualKeys", "Right")},
    KeyRow{Qt::Key_Down, vk::kDown, QT_TRANSLATE_NOOP("VirtualKeys", "Down")},
    KeyRow{Qt::Key_Print, 0x2C, QT_TRANSLATE_NOOP("VirtualKeys", "Print Screen")},
    KeyRow{Qt::Key_Insert, vk::kInsert, QT_TRANSLATE_NOOP("VirtualKeys", "Insert")},
    KeyRow{Qt::Key_Delete, vk::kDelete, QT_TRANSLATE_NOOP("VirtualKeys", "Delete")},
    KeyRow{Qt::Key_Meta, 0x5B, QT_TRANSLATE_NOOP("VirtualKeys", "Super")},
    KeyRow{Qt::Key_Super_L, 0x5B, QT_TRANSLATE_NOOP("VirtualKeys", "Super")},
    KeyRow{Qt::Key_Super_R, 0x5C, QT_TRANSLATE_NOOP("VirtualKeys", "Right Super")},
    KeyRow{Qt::Key_Menu, vk::kApps, QT_TRANSLATE_NOOP("VirtualKeys", "Menu")},
    KeyRow{Qt::Key_NumLock, 0x90, QT_TRANSLATE_NOOP("VirtualKeys", "Num Lock")},
    KeyRow{Qt::Key_ScrollLock, 0x91, QT_TRANSLATE_NOOP("VirtualKeys", "Scroll Lock")},
    KeyRow{Qt::Key_Semicolon, 0xBA, ";"},
    KeyRow{Qt::Key_Colon, 0xBA, ";"},
    KeyRow{Qt::Key_Equal, 0xBB, "="},
    KeyRow{Qt::Key_Plus, 0xBB, "="},
    KeyRow{Qt::Key_Comma, 0xBC, ","},
    KeyRow{Qt::Key_Less, 0xBC, ","},
    KeyRow{Qt::Key_Minus, 0xBD, "-"},
    KeyRow{Qt::Key_Underscore, 0xBD, "-"},
    KeyRow{Qt::Key_Period, 0xBE, "."},
    KeyRow{Qt::Key_Greater, 0xBE, "."},
    KeyRow{Qt::Key_Slash, 0xBF, "/"},
    KeyRow{Qt::Key_Question, 0xBF, "/"},
    KeyRow{Qt::Key_QuoteLeft, 0xC0, "`"},
    KeyRow{Qt::Key_AsciiTilde, 0xC0, "`"},
    KeyRow{Qt::Key_BracketLeft, 0xDB, "["},
    KeyRow{Qt::Key_BraceLeft, 0xDB, "["},
    KeyRow{Qt::Key_Backslash, 0xDC, "\\"},
    KeyRow{Qt::Key_Bar, 0xDC, "\\"},
    KeyRow{Qt::Key_BracketRight, 0xDD, "]"},
    KeyRow{Qt::Key_BraceRight, 0xDD, "]"},
    KeyRow{Qt::Key_Apostrophe, 0xDE, "'"},
    KeyRow{Qt::Key_QuoteDbl, 0xDE, "'"},
    KeyRow{Qt::Key_Exclam, '1', nullptr},
    KeyRow{Qt::Key_At, '2', nullptr},
    KeyRow{Qt::Key_NumberSign, '3', nullptr},
    KeyRow{Qt::Key_Dollar, '4', nullptr},
    KeyRow{Qt::Key_Percent, '5', nullptr},
    KeyRow{Qt::Key_AsciiCircum, '6', nullptr},
    KeyRow{Qt::Key_Ampersand, '7', nullptr},
    KeyRow{Qt::Key_Asterisk, '8', nullptr},
    KeyRow{Qt::Key_ParenLeft, '9', nullptr},
    KeyRow{Qt::Key_ParenRight, '0', nullptr},
};

// A name must not be null here, unlike in KeyRow: KeyName translates it without a check.
struct KeypadRow {
    int qt;
    KeyCode code;
    const char* name;
};

// These rows apply only with the keypad flag and are searched before kKeys, so plus is kAdd (0x6B)
// on the keypad and 0xBB elsewhere.
constexpr std::array kKeypad = {
    KeypadRow{Qt::Key_Asterisk, 0x6A, QT_TRANSLATE_NOOP("VirtualKeys", "Num *")},
    KeypadRow{Qt::Key_Plus, vk::kAdd, QT_TRANSLATE_NOOP("VirtualKeys", "Num +")},
    KeypadRow{Qt::Key_Minus, vk::kSubtract, QT_TRANSLATE_NOOP("VirtualKeys", "Num -")},
    KeypadRow{Qt::Key_Period, 0x6E, QT_TRANSLATE_NOOP("VirtualKeys", "Num Del")},
    KeypadRow{Qt::Key_Comma, 0x6E, QT_TRANSLATE_NOOP("VirtualKeys", "Num Del")},
    KeypadRow{Qt::Key_Slash, 0x6F, QT_TRANSLATE_NOOP("VirtualKeys", "Num /")},
    KeypadRow{Qt::Key_Enter, vk::kReturn, QT_TRANSLATE_NOOP("VirtualKeys", "Enter")},
};

constexpr KeyCode kNumpad0 = 0x60;

}  // namespace

KeyCode VirtualKeyFromQt(int qtKey, bool keypad) {
    // Keypad digits get codes of their own: Key_5 gives 0x60 + 5 = 0x65 here, but 0x35 without the
    // flag. A keypad key that matches nothing in this block falls through to the ordinary mapping,
    // so Home on the keypad is still kHome.
    if (keypad) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
            return kNumpad0 + static_cast<KeyCode>(qtKey - Qt::Key_0);
        }
        for (const auto& row : kKeypad) {
            if (row.qt == qtKey) return row.code;
        }
    }
    // Qt numbers A to Z and 0 to 9 by their ASCII characters, as the virtual-key codes do, so a
    // cast is enough: Key_S is 0x53 in both.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<KeyCode>(qtKey);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return static_cast<KeyCode>(qtKey);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
        // Both numberings are consecutive, so the offset carries over: F5 is 0x70 + 4 = 0x74,
        // which is kF5.
        return vk::kF1 + static_cast<KeyCode>(qtKey - Qt::Key_F1);
    }
    for (const auto& row : kKeys) {
        if (row.qt == qtKey) return row.code;
    }
    return 0;
}

KeyCode KeyFromEvent(const QKeyEvent& event) {
    const Qt::KeyboardModifiers mods = event.modifiers();
    const KeyCode code = VirtualKeyFromQt(event.key(), mods.testFlag(Qt::KeypadModifier));
    // A key without a code must give plain 0; with flags added, Ctrl and an unknown key would look
    // like a real key to a caller testing for 0.
    if (code == 0) return 0;
    // The flags lie above the low 16 bits and cannot disturb the code: Ctrl+Shift+S becomes 0x53 |
    // 0x20000 | 0x40000 = 0x60053.
    KeyCode key = code;
    if (mods.testFlag(Qt::AltModifier)) key |= kKeyAlt;
    if (mods.testFlag(Qt::ControlModifier)) key |= kKeyCtrl;
    if (mods.testFlag(Qt::ShiftModifier)) key |= kKeyShift;
    return key;
}

QString KeyName(KeyCode code) {
    // Drops the modifier flags, so 0x60053 is named "S" just as 0x53 is.
    code &= 0xFFFF;
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) {
        return QString(QChar(static_cast<char16_t>(code)));
    }
    // The 24 function keys take 0x70 to 0x87; 0x73 gives 0x73 - 0x70 + 1 = 4, so "F4".
    if (code >= vk::kF1 && code < vk::kF1 + 24) return QStringLiteral("F%1").arg(code - vk::kF1 + 1);
    if (code >= kNumpad0 && code <= kNumpad0 + 9) return Tr("VirtualKeys", "Num %1").arg(code - kNumpad0);
    for (const auto& row : kKeypad) {
        if (row.code == code) return TrText("VirtualKeys", row.name);
    }
    // Rows that share a code also share a name, so it does not matter which is met first. A new
    // row for an existing code has to keep to that.
    for (const auto& row : kKeys) {
        // A nameless row is skipped instead of ending the search, which lets kPause reach its own
        // line below. The nameless digit rows are not needed here, since digits were answered
        // above.
        if (row.code == code && row.name != nullptr) return TrText("VirtualKeys", row.name);
    }
    if (code == vk::kPause) return Tr("VirtualKeys", "Pause");
    return {};
}

}  // namespace tactivo

#pragma once

#include <QString>
#include <cstdint>

class QKeyEvent;

namespace tactivo {

// A key as the windows see it: the virtual-key code in the low 16 bits plus the modifiers
// held at the time.
using KeyCode = std::uint32_t;

inline constexpr KeyCode kKeyAlt = 0x10000;
inline constexpr KeyCode kKeyCtrl = 0x20000;
inline constexpr KeyCode kKeyShift = 0x40000;
inline constexpr KeyCode kKeyModifierMask = kKeyAlt | kKeyCtrl | kKeyShift;

namespace vk {
inline constexpr KeyCode kBack = 0x08;
inline constexpr KeyCode kTab = 0x09;
inline constexpr KeyCode kReturn = 0x0D;
inline constexpr KeyCode kShift = 0x10;
inline constexpr KeyCode kControl = 0x11;
inline constexpr KeyCode kMenu = 0x12;  // Alt
inline constexpr KeyCode kPause = 0x13;
inline constexpr KeyCode kEscape = 0x1B;
inline constexpr KeyCode kSpace = 0x20;
inline constexpr KeyCode kPrior = 0x21;
inline constexpr KeyCode kNext = 0x22;
inline constexpr KeyCode kEnd = 0x23;
inline constexpr KeyCode kHome = 0x24;
inline constexpr KeyCode kLeft = 0x25;
inline constexpr KeyCode kUp = 0x26;
inline constexpr KeyCode kRight = 0x27;
inline constexpr KeyCode kDown = 0x28;
inline constexpr KeyCode kInsert = 0x2D;
inline constexpr KeyCode kDelete = 0x2E;
inline constexpr KeyCode kApps = 0x5D;  // the context-menu key
inline constexpr KeyCode kAdd = 0x6B;       // keypad +
inline constexpr KeyCode kSubtract = 0x6D;  // keypad -
inline constexpr KeyCode kF1 = 0x70;
inline constexpr KeyCode kF4 = 0x73;
inline constexpr KeyCode kF5 = 0x74;
inline constexpr KeyCode kF9 = 0x78;
constexpr KeyCode Letter(char c) { return static_cast<KeyCode>(c - 'a' + 'A'); }
}  // namespace vk

// The virtual-key code of a Qt key (keypad keys need the keypad flag); 0 if it has none.
KeyCode VirtualKeyFromQt(int qtKey, bool keypad);

// The key of an event with its modifier flags; 0 for keys without a code.
KeyCode KeyFromEvent(const QKeyEvent& event);

// The name the keyboard gives a key code without modifiers ("S", "F4", "Space", "Pause");
// empty for codes without a name.
QString KeyName(KeyCode code);

}  // namespace tactivo

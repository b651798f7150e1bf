#pragma once

#include <cstdint>

class QWidget;

namespace tactivo {

// Windows are driven by numbered messages with a word and a long parameter, so that every
// window procedure reads like a table: message in, result out. The numbers are the classic
// ones; the framework raises them from Qt events in one place (l_dialog.cpp).
using MessageId = std::uint32_t;
using WordParam = std::uintptr_t;
using LongParam = std::intptr_t;
using MessageResult = std::intptr_t;

namespace msg {
inline constexpr MessageId kDestroy = 0x0002;
inline constexpr MessageId kSize = 0x0005;            // word: kSizeRestored/Minimized/Maximized
inline constexpr MessageId kClose = 0x0010;
inline constexpr MessageId kEndSession = 0x0016;      // word: 1 when the session really ends
inline constexpr MessageId kWindowPosChanging = 0x0046;  // the window moved
inline constexpr MessageId kNotify = 0x004E;          // long: a NotifyInfo*
inline constexpr MessageId kHelp = 0x0053;
inline constexpr MessageId kInitDialog = 0x0110;
inline constexpr MessageId kCommand = 0x0111;         // word: id | code << 16; long: control
inline constexpr MessageId kTimer = 0x0113;           // word: timer id
inline constexpr MessageId kThemeChanged = 0x031A;
// Private messages of the program.
inline constexpr MessageId kQuietClose = 1126;        // long 0: close without questions
inline constexpr MessageId kShowRequest = 32872;      // bring the window to the front
inline constexpr MessageId kDeferredStart = 32874;    // answered by posting kDeferredStartRun
inline constexpr MessageId kDeferredStartRun = 32875;
}  // namespace msg

inline constexpr WordParam kSizeRestored = 0;
inline constexpr WordParam kSizeMinimized = 1;
inline constexpr WordParam kSizeMaximized = 2;

// Command ids the dialog base knows.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdHelp = 9;

// Notification codes carried in the high word of a command.
inline constexpr int kCodeClicked = 0;        // buttons, menu items, toolbar buttons
inline constexpr int kCodeSelChange = 1;      // a combo box's selection changed by the user
inline constexpr int kCodeEditChange = 0x300; // an edit's text changed

constexpr WordParam MakeCommandParam(int id, int code) {
    return (static_cast<WordParam>(static_cast<std::uint16_t>(code)) << 16) |
           static_cast<std::uint16_t>(id);
}
constexpr int CommandId(WordParam word) { return static_cast<std::uint16_t>(word & 0xFFFF); }
constexpr int CommandCode(WordParam word) {
    return static_cast<std::uint16_t>((word >> 16) & 0xFFFF);
}
inline LongParam ControlParam(QWidget* control) { return reinterpret_cast<LongParam>(control); }
inline QWidget* ControlFromParam(LongParam param) { return reinterpret_cast<QWidget*>(param); }

constexpr LongParam MakeSizeParam(int width, int height) {
    return static_cast<LongParam>((static_cast<std::uint32_t>(height & 0xFFFF) << 16) |
                                  static_cast<std::uint32_t>(width & 0xFFFF));
}

// What kNotify carries (by pointer in the long parameter): an item view's row changed its
// selected state.
inline constexpr int kNotifyItemChanged = -101;
struct NotifyInfo {
    int controlId = 0;
    int code = 0;
    QWidget* control = nullptr;
    int item = -1;
    bool selected = false;
};

}  // namespace tactivo

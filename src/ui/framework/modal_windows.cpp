#include "ui/framework/modal_windows.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace tactivo {
namespace {

// Long enough for the pass that closed a window to end, and its loop with it.
constexpr int kLookAgainMs = 10;

}  // namespace

bool CloseModalWindows() {
    bool any = false;
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        any = true;
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || !window->isModal()) continue;
        window->close();
        any = true;
    }
    return any;
}

void AfterModalWindowsClose(std::function<void()> then) {
    if (!CloseModalWindows()) {
        then();
        return;
    }
    QTimer::singleShot(kLookAgainMs, qApp,
                       [then = std::move(then)]() mutable { AfterModalWindowsClose(std::move(then)); });
}

}  // namespace tactivo

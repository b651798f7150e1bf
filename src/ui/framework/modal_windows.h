#pragma once

#include <functional>

namespace tactivo {

// Closes every open modal window (dialogs, message boxes, modal frames) as its Cancel or its
// title bar's close button would, and any open popup menu. True when there was one.
bool CloseModalWindows();

// Runs `then` once no modal window is open any more and the event loops they ran have returned
// to their callers: it closes them first, and looks again on a later pass of the event loop. A
// close of the main window must not happen inside a dialog's own loop, which was started from
// a handler (a menu's, a button's) that still runs on the main window's widgets when the loop
// returns.
void AfterModalWindowsClose(std::function<void()> then);

}  // namespace tactivo

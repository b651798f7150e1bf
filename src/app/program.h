#pragma once

#include <QSize>
#include <optional>

namespace tactivo {

class MainWindow;
class StartupLock;

// The run of the desktop program once it knows it is the only copy: the splash, the main window
// placed and shown, the instance window that later starts hand over to, and the event loop
// until the main window is gone. Returns the exit code.
//
// Run states: starting (lock held) -> window placed (lock released) -> loop running (0) ->
// main window destroyed (3) -> loop ended (4).
struct ProgramOptions {
    bool reminder = false;  // "-sevendays": minimised, no splash, deferred start once restored
};

int RunProgram(const ProgramOptions& options, StartupLock& startupLock);

class InstanceWindow;

// Later starts reach the main window through the instance window: "show" brings it to the
// front (restored if minimised), "close" closes it quietly, after any modal window.
void ConnectInstanceWindow(InstanceWindow& instance, MainWindow& window);

// The session ending (a signal, the session manager): every modal window is closed first, and
// the main window closes quietly once their loops have returned.
void EndSessionQuietly(MainWindow& window);

// Sizes and places the main window from the stored placement (or centred on the desktop).
void PlaceMainWindow(MainWindow& window, bool minimised);

}  // namespace tactivo

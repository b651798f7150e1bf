#pragma once

namespace tactivo {

// What the program is doing, for a fault report: 2 once the main frame is initialised, 0
// while its loop runs, a command id while that command runs, 3 while the main window is
// being destroyed, 4 after its loop ended. UI thread only.
inline constexpr int kActivityRunning = 0;
inline constexpr int kActivityFrameReady = 2;
inline constexpr int kActivityDestroying = 3;
inline constexpr int kActivityEnded = 4;

void SetActivityCode(int code);
int ActivityCode();

}  // namespace tactivo

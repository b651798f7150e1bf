#pragma once

#include <cstdint>

#include "base/timer_host.h"

namespace tactivo {

// The window the engine is attached to: it owns the engine's timers and says what time it is
// on its event loop. The main window implements it in the desktop program; tactivo-cli and the
// tests use an EventLoopWindow.
class EngineWindow {
public:
    virtual ~EngineWindow() = default;

    // The timers of the window's UI thread; null for a window that was never created, on which
    // no timer can run.
    virtual TimerHost* Timers() = 0;
    // Milliseconds of the tick count, wrapping, on the clock the timers run by.
    virtual std::uint32_t NowMs() const = 0;
};

}  // namespace tactivo

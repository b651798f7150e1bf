#pragma once

#include "base/event_loop.h"
#include "base/timer_host.h"
#include "engine/engine_window.h"

namespace tactivo {

// An engine window on a plain event loop: the UI thread of tactivo-cli, and of the tests,
// whose loop may run on a manual clock. minTimerMs raises the engine's shorter timers.
class EventLoopWindow : public EngineWindow {
public:
    explicit EventLoopWindow(EventLoop& loop, std::int32_t minTimerMs = kMinTimerIntervalMs)
        : loop_(loop), timers_(loop, minTimerMs) {}

    TimerHost* Timers() override { return &timers_; }
    std::uint32_t NowMs() const override { return loop_.GetClock().NowMs(); }

private:
    EventLoop& loop_;
    CoarseTimerHost timers_;
};

}  // namespace tactivo

#pragma once

#include "base/event_loop.h"
#include "base/timer_host.h"
#include "engine/engine_window.h"

namespace tactivo {

// An engine window on a plain event loop: the UI thread of tactivo-cli, and of the tests,
// whose loop may run on a manual clock. A minTimerMs above the usual minimum makes the
// engine's timers coarse (CoarseTimerHost).
class EventLoopWindow : public EngineWindow {
public:
    explicit EventLoopWindow(EventLoop& loop, std::int32_t minTimerMs = kMinTimerIntervalMs)
        : loop_(loop), coarse_(loop, minTimerMs), isCoarse_(minTimerMs > kMinTimerIntervalMs) {}

    TimerHost* Timers() override { return isCoarse_ ? static_cast<TimerHost*>(&coarse_) : &loop_; }
    std::uint32_t NowMs() const override { return loop_.GetClock().NowMs(); }

private:
    EventLoop& loop_;
    CoarseTimerHost coarse_;
    bool isCoarse_;
};

}  // namespace tactivo

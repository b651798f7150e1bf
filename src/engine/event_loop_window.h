#pragma once

#include "base/event_loop.h"
#include "engine/engine_window.h"

namespace tactivo {

// An engine window on a plain event loop: the UI thread of tactivo-cli, and of the tests,
// whose loop may run on a manual clock.
class EventLoopWindow : public EngineWindow {
public:
    explicit EventLoopWindow(EventLoop& loop) : loop_(loop) {}

    TimerHost* Timers() override { return &loop_; }
    std::uint32_t NowMs() const override { return loop_.GetClock().NowMs(); }

private:
    EventLoop& loop_;
};

}  // namespace tactivo

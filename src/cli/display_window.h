#pragma once

#include <cstdint>

#include "base/event_loop.h"
#include "base/timer_host.h"
#include "engine/engine_window.h"

namespace tactivo::cli {

// Knows when the terminal's line changes by itself next.
class DisplayPacer {
public:
    virtual ~DisplayPacer() = default;
    // Milliseconds until then; negative when it will not.
    virtual std::int32_t MsUntilLineChanges() const = 0;
};

// tactivo-cli's engine window. The engine's timers run on the loop with a coarse minimum
// (CoarseTimerHost), except its display tick while a pacer is set: that one waits until the
// line changes, so a playback wakes the loop once a beat rather than on every minimum.
class DisplayWindow : public EngineWindow, private TimerHost {
public:
    // The longest a paced tick waits: the tick also notices a playback that stopped by itself.
    static constexpr std::int32_t kMaxPacedTickMs = 1000;

    DisplayWindow(EventLoop& loop, std::int32_t minTimerMs) : loop_(loop), coarse_(loop, minTimerMs) {}

    TimerHost* Timers() override { return this; }
    std::uint32_t NowMs() const override { return loop_.GetClock().NowMs(); }

    // nullptr: every timer is coarse again.
    void SetPacer(const DisplayPacer* pacer) { pacer_ = pacer; }

private:
    void StartTimer(std::uint32_t id, std::int32_t intervalMs, std::function<void()> callback) override;
    void KillTimer(std::uint32_t id) override { coarse_.KillTimer(id); }
    bool IsTimerPending(std::uint32_t id) const override { return coarse_.IsTimerPending(id); }

    EventLoop& loop_;
    CoarseTimerHost coarse_;
    const DisplayPacer* pacer_ = nullptr;
};

// Paces a window's display tick for the object's life.
class ScopedDisplayPacer {
public:
    ScopedDisplayPacer(DisplayWindow& window, const DisplayPacer& pacer) : window_(window) {
        window_.SetPacer(&pacer);
    }
    ~ScopedDisplayPacer() { window_.SetPacer(nullptr); }
    ScopedDisplayPacer(const ScopedDisplayPacer&) = delete;
    ScopedDisplayPacer& operator=(const ScopedDisplayPacer&) = delete;

private:
    DisplayWindow& window_;
};

}  // namespace tactivo::cli

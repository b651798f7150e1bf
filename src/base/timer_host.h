#pragma once

#include <cstdint>
#include <functional>

namespace tactivo {

// Shortest timer interval; shorter requests are raised to it, so a "0 ms" timer never spins
// the event loop.
inline constexpr std::int32_t kMinTimerIntervalMs = 10;

// One-shot timers by id on the user-interface thread. Starting an id that is already pending
// replaces it; killing an id that is not pending does nothing. A callback may start or kill
// timers, its own id included. Call only from the UI thread.
class TimerHost {
public:
    virtual ~TimerHost() = default;
    virtual void StartTimer(std::uint32_t id, std::int32_t intervalMs,
                            std::function<void()> callback) = 0;
    virtual void KillTimer(std::uint32_t id) = 0;
    virtual bool IsTimerPending(std::uint32_t id) const = 0;
};

// The interval a timer host really uses for a requested one.
constexpr std::int32_t EffectiveTimerIntervalMs(std::int32_t requestedMs) {
    return requestedMs < kMinTimerIntervalMs ? kMinTimerIntervalMs : requestedMs;
}

}  // namespace tactivo

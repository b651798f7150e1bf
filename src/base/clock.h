#pragma once

#include <atomic>
#include <cstdint>

namespace tactivo {

// A source of wrapping millisecond ticks, so that code which keeps time can be driven by a
// manual clock in tests.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::uint32_t NowMs() const = 0;
};

// TickCount().
class MonotonicClock : public Clock {
public:
    std::uint32_t NowMs() const override;
};

// The process's monotonic clock.
const Clock& SystemClock();

// Time that moves only when told to. Safe to read from any thread.
class ManualClock : public Clock {
public:
    explicit ManualClock(std::uint32_t startMs = 0) : nowMs_(startMs) {}

    std::uint32_t NowMs() const override { return nowMs_.load(); }
    void Advance(std::uint32_t ms) { nowMs_.fetch_add(ms); }
    void Set(std::uint32_t ms) { nowMs_.store(ms); }

private:
    std::atomic<std::uint32_t> nowMs_;
};

}  // namespace tactivo

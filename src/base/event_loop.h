#pragma once

#include <poll.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "base/clock.h"
#include "base/timer_host.h"
#include "base/ui_thread_queue.h"

namespace tactivo {

// A small event loop for programs without a window system (tactivo-cli) and for tests.
// The thread that runs it is the "UI thread": posted callbacks and timers run there.
// Post and Quit may be called from any thread; everything else from the loop's thread.
//
// With a ManualClock, time moves only through Advance, which fires every timer at its own due
// time in order, so tests see exactly the sequence a real run would produce.
class EventLoop : public UiThreadQueue, public TimerHost {
public:
    EventLoop();                                // real monotonic time
    explicit EventLoop(ManualClock& clock);     // deterministic time
    ~EventLoop() override;

    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    void Post(std::function<void()> callback) override;

    void StartTimer(std::uint32_t id, std::int32_t intervalMs,
                    std::function<void()> callback) override;
    // A timer that may also run up to slackMs before it is due when the loop is awake anyway
    // for a post or a descriptor; the loop never wakes early for it.
    void StartTimerWithSlack(std::uint32_t id, std::int32_t intervalMs, std::int32_t slackMs,
                             std::function<void()> callback);
    void KillTimer(std::uint32_t id) override;
    bool IsTimerPending(std::uint32_t id) const override;

    const Clock& GetClock() const { return *clock_; }

    // Runs the posted callbacks and the timers due now until none is left; returns how many ran.
    int RunPending();

    // Manual clock only: moves time forward by ms, running posted callbacks and each timer at
    // its due time. Returns false (and does nothing) on a loop with real time.
    bool Advance(std::uint32_t ms);

    // Runs callback on the loop's thread whenever fd is readable, from the next wait on, until
    // Unwatch. One callback per descriptor; watching it again replaces the callback.
    void Watch(int fd, std::function<void()> callback);
    void Unwatch(int fd);

    // Real time: runs until Quit, sleeping until the next timer, post or watched descriptor.
    void Run();
    // Runs until done() is true or timeoutMs of real time has passed; returns done().
    // On a manual clock only posts (from other threads) can make progress meanwhile.
    bool RunUntil(const std::function<bool()>& done, std::int32_t timeoutMs);
    void Quit();

private:
    struct Timer {
        std::uint32_t id;
        std::function<void()> callback;
        std::int64_t earliestMs;  // due time less the slack
    };
    // Due time (ms on the loop's 64-bit timeline) and start order.
    using TimerKey = std::pair<std::int64_t, std::uint64_t>;

    std::int64_t NowMs();
    bool RunOnePosted();
    // awake: the loop is up for other work, so a timer within its slack may run too.
    bool RunOneDueTimer(std::int64_t nowMs, bool awake);
    // Milliseconds until the next timer is due, or -1 when none is pending.
    std::int64_t MsUntilNextTimer(std::int64_t nowMs) const;
    void WaitForWork(std::int64_t maxWaitMs);
    void WakeIfSleeping(std::unique_lock<std::mutex>& lock);

    const Clock* clock_;
    ManualClock* manualClock_ = nullptr;
    std::uint32_t lastTickMs_;
    std::int64_t timelineMs_ = 0;

    // Written by Post and Quit while the loop sleeps in poll.
    int wakeFd_;
    std::map<int, std::function<void()>> watched_;
    std::vector<pollfd> pollFds_;  // kept between waits

    mutable std::mutex mutex_;
    std::deque<std::function<void()>> posted_;
    bool quit_ = false;
    bool sleeping_ = false;  // in poll, so a post must write wakeFd_

    std::map<TimerKey, Timer> timers_;
    std::uint64_t nextTimerOrder_ = 0;
    bool wokeForWork_ = false;  // a watched descriptor's callback ran in the last wait
};

// A loop's timers with a coarser minimum, for a display that changes a few times a second:
// shorter timers are raised to it, and each may run up to half of it early while the loop is
// awake anyway, so that it shares that wake-up instead of causing one of its own.
class CoarseTimerHost : public TimerHost {
public:
    CoarseTimerHost(EventLoop& loop, std::int32_t minIntervalMs) : loop_(loop), minIntervalMs_(minIntervalMs) {}

    void StartTimer(std::uint32_t id, std::int32_t intervalMs, std::function<void()> callback) override {
        loop_.StartTimerWithSlack(id, std::max(intervalMs, minIntervalMs_), minIntervalMs_ / 2, std::move(callback));
    }
    void KillTimer(std::uint32_t id) override { loop_.KillTimer(id); }
    bool IsTimerPending(std::uint32_t id) const override { return loop_.IsTimerPending(id); }

private:
    EventLoop& loop_;
    const std::int32_t minIntervalMs_;
};

}  // namespace tactivo

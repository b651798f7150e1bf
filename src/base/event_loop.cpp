#include "base/event_loop.h"

#include <chrono>

namespace tactivo {

EventLoop::EventLoop() : clock_(&SystemClock()), lastTickMs_(clock_->NowMs()) {}

EventLoop::EventLoop(ManualClock& clock)
    : clock_(&clock), manualClock_(&clock), lastTickMs_(clock.NowMs()) {}

EventLoop::~EventLoop() = default;

std::int64_t EventLoop::NowMs() {
    // The clock wraps after 49 days; the loop's own timeline does not.
    const std::uint32_t tick = clock_->NowMs();
    timelineMs_ += static_cast<std::uint32_t>(tick - lastTickMs_);
    lastTickMs_ = tick;
    return timelineMs_;
}

void EventLoop::Post(std::function<void()> callback) {
    {
        std::lock_guard lock(mutex_);
        posted_.push_back(std::move(callback));
    }
    wake_.notify_all();
}

void EventLoop::StartTimer(std::uint32_t id, std::int32_t intervalMs,
                           std::function<void()> callback) {
    KillTimer(id);
    const TimerKey key{NowMs() + EffectiveTimerIntervalMs(intervalMs), nextTimerOrder_++};
    timers_.emplace(key, Timer{id, std::move(callback)});
}

void EventLoop::KillTimer(std::uint32_t id) {
    std::erase_if(timers_, [id](const auto& entry) { return entry.second.id == id; });
}

bool EventLoop::IsTimerPending(std::uint32_t id) const {
    for (const auto& [key, timer] : timers_) {
        if (timer.id == id) return true;
    }
    return false;
}

bool EventLoop::RunOnePosted() {
    std::function<void()> callback;
    {
        std::lock_guard lock(mutex_);
        if (posted_.empty()) return false;
        callback = std::move(posted_.front());
        posted_.pop_front();
    }
    callback();
    return true;
}

bool EventLoop::RunOneDueTimer(std::int64_t nowMs) {
    if (timers_.empty() || timers_.begin()->first.first > nowMs) return false;
    // One-shot: gone before its callback runs, so the callback may start it again.
    auto callback = std::move(timers_.begin()->second.callback);
    timers_.erase(timers_.begin());
    callback();
    return true;
}

int EventLoop::RunPending() {
    int ran = 0;
    for (;;) {
        if (RunOnePosted() || RunOneDueTimer(NowMs())) {
            ++ran;
        } else {
            return ran;
        }
    }
}

bool EventLoop::Advance(std::uint32_t ms) {
    if (manualClock_ == nullptr) return false;
    const std::int64_t target = NowMs() + ms;
    RunPending();
    while (!timers_.empty() && timers_.begin()->first.first <= target) {
        const std::int64_t due = timers_.begin()->first.first;
        if (due > timelineMs_) manualClock_->Advance(static_cast<std::uint32_t>(due - timelineMs_));
        RunPending();
    }
    manualClock_->Advance(static_cast<std::uint32_t>(target - NowMs()));
    RunPending();
    return true;
}

std::int64_t EventLoop::MsUntilNextTimer(std::int64_t nowMs) const {
    if (timers_.empty()) return -1;
    const std::int64_t due = timers_.begin()->first.first;
    return due > nowMs ? due - nowMs : 0;
}

void EventLoop::WaitForWork(std::int64_t maxWaitMs) {
    std::unique_lock lock(mutex_);
    const auto ready = [this] { return quit_ || !posted_.empty(); };
    if (maxWaitMs < 0) {
        wake_.wait(lock, ready);
    } else {
        wake_.wait_for(lock, std::chrono::milliseconds(maxWaitMs), ready);
    }
}

void EventLoop::Run() {
    for (;;) {
        RunPending();
        {
            std::lock_guard lock(mutex_);
            if (quit_) {
                quit_ = false;
                return;
            }
        }
        if (manualClock_ != nullptr) {
            // Time stands still: only a post or Quit can bring more work.
            WaitForWork(-1);
        } else {
            WaitForWork(MsUntilNextTimer(NowMs()));
        }
    }
}

bool EventLoop::RunUntil(const std::function<bool()>& done, std::int32_t timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        RunPending();
        if (done()) return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) return false;
        // On a manual clock timers wait for Advance; only posts can arrive meanwhile.
        const std::int64_t next = manualClock_ != nullptr ? -1 : MsUntilNextTimer(NowMs());
        WaitForWork(next < 0 ? left : std::min<std::int64_t>(next, left));
    }
}

void EventLoop::Quit() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
}

}  // namespace tactivo

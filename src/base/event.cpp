#include "base/event.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>

namespace tactivo {

// A thread blocked in WaitForAnyEvent, registered with every event it waits on so that a Set
// of any of them wakes it.
struct LEvent::Waiter {
    std::mutex mutex;
    std::condition_variable wake;
    bool woken = false;

    void Wake() {
        {
            std::lock_guard lock(mutex);
            woken = true;
        }
        // Outside the lock, so the woken thread does not run straight into it.
        wake.notify_one();
    }
};

LEvent::LEvent(bool initiallySet) : set_(initiallySet) {}

LEvent::~LEvent() = default;

void LEvent::Set() {
    std::lock_guard lock(mutex_);
    // Already set: every waiter has been woken, or finds it set when it looks.
    if (set_.exchange(true)) return;
    // Under the event's lock, which keeps each waiter registered (and alive) until it is woken.
    for (Waiter* waiter : waiters_) waiter->Wake();
}

void LEvent::Reset() {
    std::lock_guard lock(mutex_);
    set_.store(false);
}

bool LEvent::IsSet() const { return set_.load(); }

bool LEvent::Wait(std::int32_t timeoutMs) const {
    const LEvent* self = this;
    return WaitForAnyEvent(std::span(&self, 1), timeoutMs) == 0;
}

void LEvent::AddWaiter(Waiter* waiter) const {
    std::lock_guard lock(mutex_);
    waiters_.push_back(waiter);
}

void LEvent::RemoveWaiter(Waiter* waiter) const {
    std::lock_guard lock(mutex_);
    waiters_.erase(std::find(waiters_.begin(), waiters_.end(), waiter));
}

namespace {

int FirstSet(std::span<const LEvent* const> events) {
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i]->IsSet()) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

int WaitForAnyEvent(std::span<const LEvent* const> events, std::int32_t timeoutMs) {
    int index = FirstSet(events);
    if (index >= 0 || timeoutMs == 0) return index;

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    LEvent::Waiter waiter;
    for (const LEvent* event : events) event->AddWaiter(&waiter);
    // Registered before the second look, so a Set between the two cannot be missed.
    while ((index = FirstSet(events)) < 0) {
        std::unique_lock lock(waiter.mutex);
        if (timeoutMs == kWaitForever) {
            waiter.wake.wait(lock, [&] { return waiter.woken; });
        } else if (!waiter.wake.wait_until(lock, deadline, [&] { return waiter.woken; })) {
            break;
        }
        waiter.woken = false;
    }
    for (const LEvent* event : events) event->RemoveWaiter(&waiter);
    return index;
}

}  // namespace tactivo

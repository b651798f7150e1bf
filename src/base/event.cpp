#include "base/event.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <thread>

namespace tactivo {

// A thread blocked in WaitForAnyEvent, registered with every event it waits on so that a Set
// of any of them wakes it. Each thread has one for its whole life, so a Set may wake it after
// letting go of the event's lock, even when the wait has ended meanwhile (a waiter takes a late
// wake-up for a spurious one and looks again).
struct LEvent::Waiter {
    std::mutex mutex;
    std::condition_variable wake;
    bool woken = false;
    std::atomic<int> wakers{0};  // Sets that picked this waiter and have yet to wake it

    ~Waiter() {
        // Only a thread that ends just as a Set picked it gets here with a wake-up on its way.
        // Sleep rather than only yield: the Set may come from a thread of lower priority,
        // which a yield never lets run.
        for (int tries = 0; wakers.load(std::memory_order_acquire) != 0; ++tries) {
            if (tries < 16) {
                std::this_thread::yield();
            } else {
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
        }
    }

    void Wake() {
        {
            std::lock_guard lock(mutex);
            woken = true;
        }
        // Outside the lock, so the woken thread does not run straight into it.
        wake.notify_one();
    }
};

namespace {

// Waiters one Set wakes after letting go of the event's lock; any more are woken under it.
constexpr std::size_t kWakeOutsideLock = 8;

}  // namespace

LEvent::LEvent(bool initiallySet) : set_(initiallySet) {}

LEvent::~LEvent() {
    // A thread that saw the event set (the read takes no lock) may destroy it while the Set is
    // still inside its locked part: wait for that Set to let go first.
    std::lock_guard lock(mutex_);
}

void LEvent::Set() {
    std::array<Waiter*, kWakeOutsideLock> picked{};
    std::size_t count = 0;
    {
        std::lock_guard lock(mutex_);
        // Already set: every waiter has been woken, or finds it set when it looks.
        if (set_.exchange(true)) return;
        for (Waiter* waiter : waiters_) {
            if (count == picked.size()) {
                waiter->Wake();  // registered, so alive while the lock is held
                continue;
            }
            waiter->wakers.fetch_add(1, std::memory_order_relaxed);
            picked[count++] = waiter;
        }
    }
    // A woken thread's first step is to leave this event's list, under its lock: woken while
    // this thread still held it, it would only block again at once.
    for (std::size_t i = 0; i < count; ++i) {
        picked[i]->Wake();
        picked[i]->wakers.fetch_sub(1, std::memory_order_release);
    }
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
    thread_local LEvent::Waiter waiter;
    {
        std::lock_guard lock(waiter.mutex);
        waiter.woken = false;  // a late wake-up meant for an earlier wait
    }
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

#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace tactivo {

// Wait time without a limit.
inline constexpr std::int32_t kWaitForever = -1;

// A manual-reset event: once set it stays set, waking every waiter, until Reset.
// Set, Reset and the waits may be called from any thread.
class LEvent {
public:
    explicit LEvent(bool initiallySet = false);
    ~LEvent();

    LEvent(const LEvent&) = delete;
    LEvent& operator=(const LEvent&) = delete;

    void Set();
    void Reset();
    bool IsSet() const;

    // True when the event is (or becomes) set within timeoutMs (kWaitForever: no limit).
    bool Wait(std::int32_t timeoutMs) const;

private:
    friend int WaitForAnyEvent(std::span<const LEvent* const> events, std::int32_t timeoutMs);
    struct Waiter;

    void AddWaiter(Waiter* waiter) const;
    void RemoveWaiter(Waiter* waiter) const;

    mutable std::mutex mutex_;  // guards waiters_ and orders Set against a waiter's registration
    std::atomic<bool> set_;     // read without the lock, so a woken waiter does not wait for it
    mutable std::vector<Waiter*> waiters_;
};

// Waits until one of the events is set or timeoutMs passes (kWaitForever: no limit).
// Returns the index of the first event in the list that is set, or -1 on time-out.
int WaitForAnyEvent(std::span<const LEvent* const> events, std::int32_t timeoutMs);

}  // namespace tactivo

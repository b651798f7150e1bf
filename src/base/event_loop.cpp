/*
 * Runs posted callbacks, one-shot timers and descriptor callbacks on one thread, by turns draining
 * what is ready and sleeping in poll. Post and Quit may come from other threads: mutex_ guards the
 * queue, quit_ and sleeping_, and a write to wakeFd_ ends the sleep. Timers and watched
 * descriptors are touched without the lock, so they belong to the loop's own thread. On a manual
 * clock, timers come due only as that clock is moved.
 */
#include "base/event_loop.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <utility>

namespace tactivo {

EventLoop::EventLoop()
    : clock_(&SystemClock()), lastTickMs_(clock_->NowMs()), wakeFd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

EventLoop::EventLoop(ManualClock& clock)
    : clock_(&clock), manualClock_(&clock), lastTickMs_(clock.NowMs()),
      wakeFd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

EventLoop::~EventLoop() {
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

std::int64_t EventLoop::NowMs() {
    // The clock wraps after 49 days; the loop's own timeline does not.
    const std::uint32_t tick = clock_->NowMs();
    // Unsigned subtraction survives the wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
    timelineMs_ += static_cast<std::uint32_t>(tick - lastTickMs_);
    lastTickMs_ = tick;
    return timelineMs_;
}

void EventLoop::Post(std::function<void()> callback) {
    std::unique_lock lock(mutex_);
    posted_.push_back(std::move(callback));
    WakeIfSleeping(lock);
}

// Needs mutex_ held and may release it, so callers must not touch guarded state afterwards.
// Clearing sleeping_ first means that several posts during one sleep cost a single write.
void EventLoop::WakeIfSleeping(std::unique_lock<std::mutex>& lock) {
    // A loop that is not asleep looks at the queue before it sleeps again: no system call.
    if (!sleeping_) return;
    sleeping_ = false;
    lock.unlock();
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeFd_, &one, sizeof one);
}

void EventLoop::Watch(int fd, std::function<void()> callback) { watched_[fd] = std::move(callback); }

void EventLoop::Unwatch(int fd) { watched_.erase(fd); }

void EventLoop::StartTimer(std::uint32_t id, std::int32_t intervalMs,
                           std::function<void()> callback) {
    StartTimerWithSlack(id, intervalMs, 0, std::move(callback));
}

// Replaces a pending timer with the same id. At time 1000, an effective interval of 100 with slack
// 30 is due at 1100, but may run from 1070 on if the loop is awake anyway.
void EventLoop::StartTimerWithSlack(std::uint32_t id, std::int32_t intervalMs, std::int32_t slackMs,
                                    std::function<void()> callback) {
    KillTimer(id);
    const std::int64_t due = NowMs() + EffectiveTimerIntervalMs(intervalMs);
    // The running number lets timers due in the same millisecond run in the order they were
    // started.
    const TimerKey key{due, nextTimerOrder_++};
    timers_.emplace(key, Timer{id, std::move(callback), due - std::max(0, slackMs)});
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
    // Run without the lock, so the callback can itself post.
    callback();
    return true;
}

bool EventLoop::RunOneDueTimer(std::int64_t nowMs, bool awake) {
    auto timer = timers_.begin();
    if (timer == timers_.end()) return false;
    if (timer->first.first > nowMs) {
        if (!awake) return false;
        timer = std::find_if(timers_.begin(), timers_.end(),
                             [nowMs](const auto& entry) { return entry.second.earliestMs <= nowMs; });
        if (timer == timers_.end()) return false;
    }
    // One-shot: gone before its callback runs, so the callback may start it again.
    auto callback = std::move(timer->second.callback);
    timers_.erase(timer);
    callback();
    return true;
}

// Posted callbacks go ahead of each timer. Only a posted or descriptor callback counts as being
// awake; a timer that fires does not pull others forward into their slack.
int EventLoop::RunPending() {
    int ran = 0;
    bool awake = std::exchange(wokeForWork_, false);
    for (;;) {
        if (RunOnePosted()) {
            awake = true;
        } else if (!RunOneDueTimer(NowMs(), awake)) {
            return ran;
        }
        ++ran;
    }
}

// Stops at each due time, so that callbacks see the time they were set for: from 0, with timers
// due at 10 and 25, Advance(30) moves the clock by 10, 15 and 5.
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

// -1 with no timers, which leads to a poll without a limit; 0 for an overdue timer, so poll
// returns at once.
std::int64_t EventLoop::MsUntilNextTimer(std::int64_t nowMs) const {
    if (timers_.empty()) return -1;
    const std::int64_t due = timers_.begin()->first.first;
    return due > nowMs ? due - nowMs : 0;
}

void EventLoop::WaitForWork(std::int64_t maxWaitMs) {
    {
        std::lock_guard lock(mutex_);
        if (quit_ || !posted_.empty()) return;
        // Set under the same lock as the queue check: a later Post sees it and writes to wakeFd_,
        // which ends the poll even if the write comes before it.
        sleeping_ = true;
    }
    std::vector<pollfd>& fds = pollFds_;
    fds.assign(1, pollfd{wakeFd_, POLLIN, 0});
    for (const auto& [fd, callback] : watched_) fds.push_back({fd, POLLIN, 0});
    const int timeout = maxWaitMs < 0 ? -1 : static_cast<int>(std::min<std::int64_t>(maxWaitMs, INT_MAX));
    const int ready = ::poll(fds.data(), fds.size(), timeout);
    {
        std::lock_guard lock(mutex_);
        sleeping_ = false;
    }
    if (ready <= 0) return;
    if ((fds[0].revents & POLLIN) != 0) {
        std::uint64_t count = 0;
        // Reading resets the eventfd's counter; left non-zero, it would end every later poll at
        // once.
        [[maybe_unused]] const ssize_t read = ::read(wakeFd_, &count, sizeof count);
    }
    for (std::size_t i = 1; i < fds.size(); ++i) {
        if (fds[i].revents == 0) continue;
        if ((fds[i].revents & POLLNVAL) != 0) {
            watched_.erase(fds[i].fd);  // closed behind the loop's back: it would wake every time
            continue;
        }
        // A callback may unwatch any descriptor, its own included.
        const auto watched = watched_.find(fds[i].fd);
        if (watched == watched_.end()) continue;
        // Copied, since a callback that unwatches its own descriptor would otherwise destroy the
        // function while it runs.
        const std::function<void()> callback = watched->second;
        callback();
        wokeForWork_ = true;
    }
}

void EventLoop::Run() {
    for (;;) {
        RunPending();
        {
            std::lock_guard lock(mutex_);
            // A Quit from a callback takes effect only after RunPending has run everything ready;
            // clearing the flag lets Run be called again.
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

// The time limit is real time even on a manual clock, and done is checked at least once, even with
// a zero timeout.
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
    std::unique_lock lock(mutex_);
    quit_ = true;
    WakeIfSleeping(lock);
}

}  // namespace tactivo

/*
 * Runs a worker thread that is asked to stop through an event and is never forced to. Start resets
 * the event, launches Entry and waits until the new thread has published its handle and id; Entry
 * then calls Run. Stop sets the event and joins, so Run has to return once it sees the request,
 * either by polling or through the wait methods, which also wake on it. One lock keeps Start and
 * Stop from overlapping.
 */
#include "base/thread.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <array>

#include "base/thread_priority.h"

namespace tactivo {

namespace {

// The system keeps thread names of at most 15 characters.
constexpr std::size_t kSystemThreadNameChars = 15;

WaitResult WaitWithStop(const LEvent& stopEvent, std::span<const LEvent* const> events,
                        std::int32_t timeoutMs) {
    std::array<const LEvent*, kMaxWaitEvents> handles{};
    // One slot is kept for the stop event, so at most kMaxWaitEvents - 1 of the caller's events
    // are waited on.
    const std::size_t listed = std::min(events.size(), kMaxWaitEvents - 1);
    std::copy_n(events.begin(), listed, handles.begin());
    // The stop event sits just past the caller's events, so its index equals listed: with three
    // events it is index 3.
    handles[listed] = &stopEvent;
    const int index = WaitForAnyEvent(std::span(handles.data(), listed + 1), timeoutMs);
    if (index < 0) return kWaitTimedOut;
    return static_cast<std::size_t>(index) == listed ? kWaitStopRequested : kWaitSignalled;
}

}  // namespace

LThread::LThread(std::string name) : name_(std::move(name)) {}

LThread::~LThread() { Stop(); }

bool LThread::IsStopRequested() const { return stopEvent_.IsSet(); }

bool LThread::WaitForStop(std::int32_t timeoutMs) { return stopEvent_.Wait(timeoutMs); }

WaitResult LThread::WaitForEvent(const LEvent& event, std::int32_t timeoutMs) {
    // Stop first: a thread asked to stop should not take on more work.
    const std::array<const LEvent*, 2> handles{&stopEvent_, &event};
    switch (WaitForAnyEvent(handles, timeoutMs)) {
        case 0: return kWaitStopRequested;
        case 1: return kWaitSignalled;
        default: return kWaitTimedOut;
    }
}

WaitResult LThread::WaitForEvents(std::span<const LEvent* const> events, std::int32_t timeoutMs) {
    return WaitWithStop(stopEvent_, events, timeoutMs);
}

void LThread::WaitForStopForever() { stopEvent_.Wait(kWaitForever); }

WaitResult LThread::WaitForEventForever(const LEvent& event) {
    return WaitForEvent(event, kWaitForever);
}

WaitResult LThread::WaitForEventsForever(std::span<const LEvent* const> events) {
    return WaitForEvents(events, kWaitForever);
}

void LThread::ReportError(const std::u16string&) {}
void LThread::SetStatusText(const std::u16string&, std::int32_t) {}
void LThread::SetProgress(double) {}
void LThread::BeginIndeterminateProgress() {}
void LThread::EndIndeterminateProgress() {}

void LThread::Start(ThreadPriority priority) {
    std::lock_guard lock(lock_);
    if (thread_.joinable()) {
        // A start while Run is still active changes nothing, not even the priority.
        if (running_.load()) return;
        // Run has returned; only the last steps of the entry remain.
        thread_.join();
    }
    // Without this, the request left by an earlier Stop would end the new run at once.
    stopEvent_.Reset();
    // Set before the thread exists; set later, it could overwrite the false that a very short Run
    // leaves behind.
    running_.store(true);
    LEvent started;
    thread_ = std::thread(&LThread::Entry, this, &started);
    // Besides keeping `started` alive for Entry, the wait makes sure handle_ and tid_ are filled
    // in before the priority is applied.
    started.Wait(kWaitForever);
    if (priority != ThreadPriority::kNormal) ApplyPriority(handle_.load(), tid_.load(), priority);
}

void LThread::Entry(LEvent* started) {
    handle_.store(pthread_self());
    tid_.store(gettid());
    // Cut first, because the call rejects a longer name instead of shortening it.
    pthread_setname_np(pthread_self(), name_.substr(0, kSystemThreadNameChars).c_str());
    started->Set();  // `started` lives on Start's stack: not touched after this
    Run();
    running_.store(false);
}

void LThread::Stop() {
    std::lock_guard lock(lock_);
    if (!thread_.joinable()) return;
    stopEvent_.Set();
    // A thread can't join itself, so a call from Run only leaves the request; the thread stays
    // joinable for a later Stop or Start.
    if (thread_.get_id() == std::this_thread::get_id()) return;
    // The stopper waits on this thread: lend it the stopper's priority so it finishes soon.
    ApplyNativePriority(thread_.native_handle(), tid_.load(), CallingThreadPriority());
    thread_.join();
    // With the id at zero, SetPriority refuses to act on a thread that has been joined.
    tid_.store(0);
}

bool LThread::SetPriority(ThreadPriority priority) {
    const int tid = tid_.load();
    if (!running_.load() || tid == 0) return false;
    return ApplyPriority(handle_.load(), tid, priority);
}

bool LThread::IsRunning() const { return running_.load(); }

}  // namespace tactivo

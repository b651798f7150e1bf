#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <pthread.h>
#include <span>
#include <string>
#include <thread>

#include "base/event.h"
#include "base/task_control.h"

namespace tactivo {

enum class ThreadPriority : std::uint8_t {
    kNormal,
    // Real-time scheduling where the system allows it, else the highest priority it allows.
    kTimeCritical,
};

// Results of the event waits.
enum WaitResult : std::int32_t {
    kWaitSignalled = 0,      // the event (one of the listed events) was set
    kWaitStopRequested = 1,  // the thread's stop event was set
    kWaitTimedOut = 2,
};

// Most events one wait takes, the stop event included.
inline constexpr std::size_t kMaxWaitEvents = 64;

// Base of every worker thread, and the task context of long operations (cancel test, status
// and progress reports).
//
// Lifecycle: no thread -> Start -> running (Run executes) -> Run returns -> ended -> Stop (or
// the next Start) joins it -> no thread. Start and Stop are called by the owner's thread;
// the waits and IsStopRequested by Run; the task reports by Run, overridden by progress UIs.
// A derived class must call Stop() in its own destructor, before its members go.
class LThread : public TaskControl {
public:
    explicit LThread(std::string name);
    virtual ~LThread();

    LThread(const LThread&) = delete;
    LThread& operator=(const LThread&) = delete;

    // Whether the stop event is set (never waits).
    bool IsStopRequested() const override;
    // True when the stop event was set within timeoutMs.
    virtual bool WaitForStop(std::int32_t timeoutMs);
    // The stop event or `event`; a stop request wins when both are set.
    virtual WaitResult WaitForEvent(const LEvent& event, std::int32_t timeoutMs);
    // Up to 64 events with the stop event appended after them (so the listed events
    // win when several are set); events past the 63rd are not waited on.
    virtual WaitResult WaitForEvents(std::span<const LEvent* const> events,
                                     std::int32_t timeoutMs);
    // The same three without a time limit.
    virtual void WaitForStopForever();
    virtual WaitResult WaitForEventForever(const LEvent& event);
    virtual WaitResult WaitForEventsForever(std::span<const LEvent* const> events);
    // Task reports; empty here, progress dialogs override them.
    virtual void ReportError(const std::u16string& text);
    void SetStatusText(const std::u16string& text, std::int32_t line) override;
    void SetProgress(double fraction) override;
    virtual void BeginIndeterminateProgress();
    virtual void EndIndeterminateProgress();

    // Starts the thread unless it is already running; an ended thread is joined first.
    void Start(ThreadPriority priority = ThreadPriority::kNormal);
    // Sets the stop event, lends the caller's priority to the thread and waits for it to end.
    // From the thread itself it only sets the stop event.
    void Stop();

    // Changes the running thread's priority; false when it is not running or the system
    // refused (the thread keeps running as it was). Call from the thread itself or from one
    // that it outlives; never blocks on Start or Stop.
    bool SetPriority(ThreadPriority priority);

    bool IsRunning() const;
    const std::string& Name() const { return name_; }
    const LEvent& StopEvent() const { return stopEvent_; }

protected:
    // The thread body.
    virtual void Run() = 0;

private:
    void Entry(LEvent* started);

    std::thread thread_;
    std::atomic<pthread_t> handle_{};
    std::atomic<int> tid_{0};  // the kernel's id of the running thread
    std::atomic<bool> running_{false};
    LEvent stopEvent_;
    std::mutex lock_;
    std::string name_;
};

}  // namespace tactivo

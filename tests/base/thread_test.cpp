/*
 * Exercises LThread through a small subclass whose body is a function given by each test:
 * starting, stopping, restarting, changing priority, and the waits a body can make. The test and
 * the body run on two threads and meet through events: the body sets one when it has reached a
 * known point, and the test waits for it before it acts. Stop joins the thread, so what the body
 * wrote is read after Stop without further locking.
 */
#include "base/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <vector>

namespace tactivo {
namespace {

// A thread whose body the test supplies.
class TestThread : public LThread {
public:
    explicit TestThread(std::function<void(TestThread&)> body)
        : LThread("TestThread"), body_(std::move(body)) {}
    // The thread has to end here, before body_ and the events are destroyed: a Stop in the base
    // destructor would come after they were gone, while Run could still be using them.
    ~TestThread() override { Stop(); }

    std::atomic<int> runs{0};
    LEvent entered;

protected:
    void Run() override {
        // Counted before entered is set, so a test that has waited for entered finds this run in
        // the count.
        ++runs;
        entered.Set();
        body_(*this);
    }

private:
    std::function<void(TestThread&)> body_;
};

TEST(ThreadTest, StartWhileRunningStartsNoSecondThread) {
    TestThread thread([](TestThread& self) { self.WaitForStopForever(); });
    thread.Start();
    thread.entered.Wait(kWaitForever);
    // The body is blocked in its wait, so this second call meets a live thread and runs must stay
    // at 1.
    thread.Start();
    EXPECT_TRUE(thread.IsRunning());
    thread.Stop();
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.runs.load(), 1);
}

TEST(ThreadTest, ARestartClearsTheStopEventAndRunsTheBodyAgain) {
    // A plain vector is enough: the body writes it and the test reads it only after Stop has
    // joined.
    std::vector<bool> stopSeen;
    LEvent recorded;
    TestThread thread([&](TestThread& self) {
        stopSeen.push_back(self.IsStopRequested());
        recorded.Set();
        self.WaitForStopForever();
    });
    for (int run = 0; run < 2; ++run) {
        // Clears the first round's signal, so that only the new run can release the wait below.
        recorded.Reset();
        thread.Start();
        recorded.Wait(kWaitForever);
        thread.Stop();
        // The request outlasts Stop, so the second false in stopSeen can only come from Start
        // clearing it.
        EXPECT_TRUE(thread.IsStopRequested());
    }
    EXPECT_EQ(thread.runs.load(), 2);
    EXPECT_EQ(stopSeen, (std::vector<bool>{false, false}));
}

TEST(ThreadTest, StopWithoutAThreadDoesNothing) {
    TestThread thread([](TestThread&) {});
    // Start was never called, so there is nothing to join, and SetPriority below has no thread to
    // act on and returns false.
    thread.Stop();
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_FALSE(thread.SetPriority(ThreadPriority::kTimeCritical));
}

TEST(ThreadTest, APriorityChangeKeepsTheThreadRunning) {
    TestThread thread([](TestThread& self) { self.WaitForStopForever(); });
    thread.Start(ThreadPriority::kTimeCritical);
    thread.entered.Wait(kWaitForever);
    thread.SetPriority(ThreadPriority::kNormal);  // allowed or not, the thread goes on
    EXPECT_TRUE(thread.IsRunning());
    thread.Stop();
    EXPECT_EQ(thread.runs.load(), 1);
}

// Which wait the body makes and what is set before it.
struct WaitCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    bool listedSet;
    bool stopFirst;  // Stop() releases the wait
    bool several;
    std::int32_t timeoutMs;
    WaitResult expected;
};

class ThreadWaitTest : public testing::TestWithParam<WaitCase> {};

TEST_P(ThreadWaitTest, ReportsWhatEndedTheWait) {
    const WaitCase& c = GetParam();
    std::vector<LEvent> events(70);  // more than one wait takes
    std::vector<const LEvent*> handles;
    // The pointers lead into events, which must not grow or shrink from here on.
    for (const LEvent& e : events) handles.push_back(&e);
    // Set before the thread starts, so a wait with timeout 0 already finds it.
    if (c.listedSet) events[c.several ? 5 : 0].Set();

    std::atomic<int> result{-1};
    TestThread thread([&](TestThread& self) {
        result = c.several ? self.WaitForEvents(handles, c.timeoutMs)
                           : self.WaitForEvent(events[0], c.timeoutMs);
    });
    thread.Start();
    // Shows that the body has begun, not that it is waiting yet; a Stop that lands in between
    // gives the same result, as the request stays set.
    if (c.stopFirst) thread.entered.Wait(kWaitForever);
    thread.Stop();  // joins: the wait has ended one way or the other
    if (c.stopFirst) {
        EXPECT_EQ(result.load(), c.expected);
    } else {
        // Stop may have landed before the wait began; only a result the case allows counts.
        EXPECT_TRUE(result.load() == c.expected || result.load() == kWaitStopRequested);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ThreadWaitTest,
    testing::Values(
        WaitCase{"OneEventSet", true, false, false, 0, kWaitSignalled},
        WaitCase{"OneEventTimeOut", false, false, false, 0, kWaitTimedOut},
        WaitCase{"OneEventStopWakesUnbounded", false, true, false, kWaitForever, kWaitStopRequested},
        WaitCase{"SeveralOneSet", true, false, true, 0, kWaitSignalled},
        WaitCase{"SeveralTimeOut", false, false, true, 0, kWaitTimedOut},
        // 70 listed events: the stop event still gets a place among the 64 waited on.
        WaitCase{"SeveralStopWakesUnbounded", false, true, true, kWaitForever, kWaitStopRequested}),
    [](const testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.name); });

TEST(ThreadTest, WaitForStopAnswersWhetherStopCame) {
    // -1 marks a check the body never reached, apart from the answers 0 and 1.
    std::atomic<int> early{-1}, late{-1};
    LEvent checked;
    TestThread thread([&](TestThread& self) {
        early = self.WaitForStop(0) ? 1 : 0;
        checked.Set();
        late = self.WaitForStop(kWaitForever) ? 1 : 0;
    });
    thread.Start();
    // Holds Stop back until the first check is done; otherwise early could come out as 1.
    checked.Wait(kWaitForever);
    thread.Stop();
    EXPECT_EQ(early.load(), 0);
    EXPECT_EQ(late.load(), 1);
}

}  // namespace
}  // namespace tactivo

/*
 * Runs QtEventHost on a real Qt event loop and checks when posted callbacks and numbered timers
 * run, in what order and on which thread. A test queues work on its own host and then pumps
 * events, mostly through RunUntil, since queued work waits until events are processed. A
 * QCoreApplication must exist before the tests start.
 */
#include "ui/qt_event_host.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace tactivo {
namespace {

// Gives up after 5 seconds, so a callback that never comes fails the checks that follow instead of
// hanging the run. The condition is tested first, so one that already holds processes no events.
void RunUntil(const std::function<bool()>& done) {
    QElapsedTimer guard;
    guard.start();
    while (!done() && guard.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST(QtEventHost, PostedCallbacksRunOnTheUiThreadInOrder) {
    QtEventHost host;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    std::thread poster([&] {
        for (int i = 0; i < 5; ++i) host.Post([&, i] {
            order.push_back(i);
            threads.push_back(std::this_thread::get_id());
        });
    });
    // Joining first puts all five posts in the queue before the loop turns. The poster thread only
    // posts and the callbacks fill the vectors here, so no lock is needed.
    poster.join();
    EXPECT_TRUE(order.empty()) << "nothing runs before the event loop does";
    RunUntil([&] { return order.size() == 5; });
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(QtEventHost, TimerFiresOnceAndIsNoLongerPending) {
    QtEventHost host;
    int fired = 0;
    host.StartTimer(1001, 0, [&] { ++fired; });
    EXPECT_TRUE(host.IsTimerPending(1001));
    RunUntil([&] { return fired > 0; });
    // One more pass gives a timer that wrongly repeats the chance to fire again.
    QCoreApplication::processEvents();
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(host.IsTimerPending(1001));
}

TEST(QtEventHost, StartingAPendingIdReplacesIt) {
    QtEventHost host;
    std::string fired;
    host.StartTimer(7, 10, [&] { fired += "old"; });
    host.StartTimer(7, 10, [&] { fired += "new"; });
    RunUntil([&] { return !fired.empty(); });
    // A surviving old timer would be due after 10 ms, well before this marker. "new" has three
    // characters, so a size above 3 means that more has been added.
    host.StartTimer(8, 30, [&] { fired += "|"; });
    RunUntil([&] { return fired.size() > 3; });
    EXPECT_EQ(fired, "new|");
}

TEST(QtEventHost, KilledTimerNeverFires) {
    QtEventHost host;
    bool killedFired = false;
    bool markerFired = false;
    host.StartTimer(1, 10, [&] { killedFired = true; });
    host.KillTimer(1);
    host.KillTimer(99);  // not pending: nothing
    EXPECT_FALSE(host.IsTimerPending(1));
    // Due later than the killed timer would have been, so once the marker fires, the killed one
    // has had its chance.
    host.StartTimer(2, 40, [&] { markerFired = true; });
    RunUntil([&] { return markerFired; });
    EXPECT_FALSE(killedFired);
}

TEST(QtEventHost, CallbackMayStartItsOwnIdAgain) {
    // The display tick restarts itself from its own callback.
    QtEventHost host;
    int ticks = 0;
    std::function<void()> tick = [&] {
        // Ticks 1 and 2 start the id again and tick 3 does not, so nothing is pending at the end.
        // The lambda refers to tick itself, which must therefore outlive the timers.
        if (++ticks < 3) host.StartTimer(1000, 0, tick);
    };
    host.StartTimer(1000, 0, tick);
    RunUntil([&] { return ticks == 3; });
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(host.IsTimerPending(1000));
}

TEST(QtEventHost, PendingWorkIsDroppedWithTheHost) {
    bool ran = false;
    {
        QtEventHost host;
        host.Post([&] { ran = true; });
        host.StartTimer(3, 0, [&] { ran = true; });
    }
    // The flag outlives the host, so a callback that ran late would show up here.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace tactivo

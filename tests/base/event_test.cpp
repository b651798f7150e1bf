#include "base/event.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>

namespace tactivo {
namespace {

TEST(EventTest, StaysSetUntilReset) {
    LEvent event;
    EXPECT_FALSE(event.Wait(0));
    event.Set();
    EXPECT_TRUE(event.Wait(0));
    EXPECT_TRUE(event.Wait(0));  // manual reset: a wait does not consume it
    event.Reset();
    EXPECT_FALSE(event.IsSet());
    EXPECT_FALSE(event.Wait(0));
}

TEST(EventTest, AnyWaitReportsTheFirstSetEventInListOrder) {
    LEvent a, b, c;
    const std::array<const LEvent*, 3> events{&a, &b, &c};
    EXPECT_EQ(WaitForAnyEvent(events, 0), -1);
    c.Set();
    EXPECT_EQ(WaitForAnyEvent(events, 0), 2);
    b.Set();
    EXPECT_EQ(WaitForAnyEvent(events, 0), 1);
}

TEST(EventTest, SetFromAnotherThreadWakesEveryUnboundedWaiter) {
    LEvent a, b;
    const std::array<const LEvent*, 2> events{&a, &b};
    int first = -2, second = -2;
    std::thread waiter1([&] { first = WaitForAnyEvent(events, kWaitForever); });
    std::thread waiter2([&] { second = b.Wait(kWaitForever) ? 1 : -1; });
    b.Set();
    waiter1.join();
    waiter2.join();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST(EventTest, WaitersThatEndWhileAnotherThreadSetsAndResetsMissNothing) {
    // Sets wake their waiters after letting go of the event, so waits end, and threads with
    // them, while a wake-up may still be on its way to them.
    LEvent event;
    std::atomic<bool> done{false};
    std::thread setter([&] {
        while (!done.load()) {
            event.Set();
            event.Reset();
        }
    });
    for (int round = 0; round < 200; ++round) {
        std::array<std::thread, 4> waiters;
        for (std::thread& waiter : waiters) waiter = std::thread([&] { event.Wait(1); });
        for (std::thread& waiter : waiters) waiter.join();
    }
    done.store(true);
    setter.join();
    event.Set();
    std::thread late([&] { EXPECT_TRUE(event.Wait(kWaitForever)); });
    late.join();
}

}  // namespace
}  // namespace tactivo

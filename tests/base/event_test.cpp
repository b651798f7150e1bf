#include "base/event.h"

#include <gtest/gtest.h>

#include <array>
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

}  // namespace
}  // namespace tactivo

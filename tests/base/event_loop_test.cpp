/*
 * Drives EventLoop mostly with a manual clock, so that Advance decides both the time and which
 * timers and posts get to run. Callbacks made by Record note their name and the clock's reading,
 * which lets one comparison check order and time together. The thread tests that run the loop use
 * its default clock and really wait, until a callback calls Quit or a time limit passes.
 */
#include "base/event_loop.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace tactivo {
namespace {

class EventLoopTest : public testing::Test {
protected:
    ManualClock clock_{1000};
    EventLoop loop_{clock_};
    std::vector<std::string> fired_;

    std::function<void()> Record(std::string name) {
        return [this, name] { fired_.push_back(name + "@" + std::to_string(clock_.NowMs())); };
    }
};

TEST_F(EventLoopTest, TimersFireAtTheirDueTimesInOrder) {
    loop_.StartTimer(1, 30, Record("a"));
    loop_.StartTimer(2, 20, Record("b"));
    loop_.StartTimer(3, 20, Record("c"));  // same due time: start order
    // The clock stops at due times on the way, so "b" sees 1020 and not 1100. After the last timer
    // it still moves on to the full 100 ms.
    loop_.Advance(100);
    EXPECT_EQ(fired_, (std::vector<std::string>{"b@1020", "c@1020", "a@1030"}));
    EXPECT_EQ(clock_.NowMs(), 1100u);
    EXPECT_FALSE(loop_.IsTimerPending(1));  // one-shot
}

TEST_F(EventLoopTest, ShortIntervalsAreRaisedToTheMinimum) {
    loop_.StartTimer(1000, 0, Record("tick"));
    // An interval of 0 counts as the minimum, which the expected 1010 puts at 10 ms.
    loop_.Advance(kMinTimerIntervalMs - 1);
    EXPECT_TRUE(fired_.empty());
    loop_.Advance(1);
    EXPECT_EQ(fired_, (std::vector<std::string>{"tick@1010"}));
}

TEST_F(EventLoopTest, RestartReplacesAndKillCancels) {
    loop_.StartTimer(7, 50, Record("old"));
    loop_.StartTimer(7, 80, Record("new"));
    loop_.StartTimer(8, 10, Record("killed"));
    loop_.KillTimer(8);
    loop_.KillTimer(99);  // not pending: nothing happens
    loop_.Advance(200);
    EXPECT_EQ(fired_, (std::vector<std::string>{"new@1080"}));
}

TEST_F(EventLoopTest, ACallbackCanRestartItsOwnTimer) {
    // Captured by reference so that the callback can hand itself to StartTimer again. The run at
    // 1100 falls exactly on the end of the advance and still belongs to it.
    std::function<void()> tick = [&] {
        Record("t")();
        loop_.StartTimer(1, 25, tick);
    };
    loop_.StartTimer(1, 25, tick);
    loop_.Advance(100);
    EXPECT_EQ(fired_, (std::vector<std::string>{"t@1025", "t@1050", "t@1075", "t@1100"}));
}

TEST_F(EventLoopTest, PostsRunInOrderBeforeLaterTimers) {
    loop_.StartTimer(1, 10, [&] {
        Record("timer")();
        loop_.Post(Record("posted by timer"));
    });
    loop_.Post(Record("first"));
    loop_.Post(Record("second"));
    // Posts need no passing time, so the first two run at 1000. The one posted by the timer runs
    // in this same call, although no time is left.
    loop_.Advance(10);
    EXPECT_EQ(fired_, (std::vector<std::string>{"first@1000", "second@1000", "timer@1010",
                                                "posted by timer@1010"}));
}

TEST_F(EventLoopTest, CoarseTimersAreRaisedAndRideOnOtherWork) {
    CoarseTimerHost coarse(loop_, 50);
    // The interval of 0 is raised to the host's 50 ms, which makes the tick due at 1050.
    coarse.StartTimer(1000, 0, Record("tick"));
    loop_.Advance(20);
    loop_.Post(Record("post"));  // 30 ms before the tick is due: outside its slack of 25
    loop_.Advance(10);
    EXPECT_EQ(fired_, (std::vector<std::string>{"post@1020"}));
    loop_.Post(Record("post"));  // 20 ms before: the tick shares this wake-up
    // Advancing by 0 runs waiting work without moving the clock: the post, then the tick at 1030,
    // 20 ms early.
    loop_.Advance(0);
    EXPECT_EQ(fired_, (std::vector<std::string>{"post@1020", "post@1030", "tick@1030"}));
    EXPECT_FALSE(coarse.IsTimerPending(1000));

    // Nothing else to do: it runs when due, not earlier.
    fired_.clear();
    coarse.StartTimer(1000, 60, Record("tick"));
    loop_.Advance(59);
    EXPECT_TRUE(fired_.empty());
    loop_.Advance(1);
    EXPECT_EQ(fired_, (std::vector<std::string>{"tick@1090"}));
}

TEST_F(EventLoopTest, PlainTimersNeverRunEarly) {
    loop_.StartTimer(1, 40, Record("timer"));
    loop_.Advance(39);
    loop_.Post(Record("post"));
    loop_.Advance(0);
    EXPECT_EQ(fired_, (std::vector<std::string>{"post@1039"}));
}

TEST(EventLoopClockTest, TimersFireAcrossTheTickWrap) {
    // The 32-bit tick count wraps 16 ms from here, so the due time is 0x10, a smaller number than
    // the current time. A plain "now >= due" would fire at once.
    ManualClock clock(0xFFFFFFF0u);
    EventLoop loop(clock);
    bool fired = false;
    loop.StartTimer(1, 32, [&] { fired = true; });
    loop.Advance(31);
    EXPECT_FALSE(fired);
    loop.Advance(1);
    EXPECT_TRUE(fired);
    EXPECT_EQ(clock.NowMs(), 0x10u);
}

TEST(EventLoopThreadTest, PostsFromOtherThreadsReachTheLoop) {
    EventLoop loop;
    std::vector<int> seen;
    std::thread poster([&] {
        // Posts keep their order and Quit is posted last, so the three values are in before the
        // loop ends. `seen` is changed on the loop's thread alone and needs no lock.
        for (int i = 0; i < 3; ++i) loop.Post([&seen, i] { seen.push_back(i); });
        loop.Post([&] { loop.Quit(); });
    });
    loop.Run();
    poster.join();
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
}

TEST(EventLoopThreadTest, AWatchedDescriptorWakesTheLoopUntilUnwatched) {
    EventLoop loop;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::string got;
    loop.Watch(fds[0], [&] {
        char c = 0;
        // Takes one byte per call, so the loop has to call again while the pipe still holds data,
        // even if all three bytes arrived together.
        if (::read(fds[0], &c, 1) == 1) got += c;
        if (c == 'q') loop.Quit();
    });
    std::thread writer([&] {
        for (const char c : std::string("abq")) ASSERT_EQ(::write(fds[1], &c, 1), 1);
    });
    loop.Run();  // no timer: only the descriptor can end this
    writer.join();
    EXPECT_EQ(got, "abq");

    // Unwatched, data waiting no longer runs the callback.
    loop.Unwatch(fds[0]);
    ASSERT_EQ(::write(fds[1], "x", 1), 1);
    // The condition never holds, so this runs the loop for 30 ms, time enough for a callback that
    // was still registered to read the "x".
    EXPECT_FALSE(loop.RunUntil([] { return false; }, 30));
    EXPECT_EQ(got, "abq");
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST(EventLoopThreadTest, AdvanceNeedsAManualClock) {
    EventLoop loop;
    EXPECT_FALSE(loop.Advance(10));
}

}  // namespace
}  // namespace tactivo

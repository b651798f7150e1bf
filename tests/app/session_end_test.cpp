/*
 * Raises real termination signals in the test process and checks that the watcher passes each on
 * to its callback through the event loop. A second watcher created while the first lives must
 * report that it does not watch.
 */
#include "app/session_end.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <csignal>
#include <gtest/gtest.h>

namespace tactivo {
namespace {

bool ProcessUntil(const std::function<bool()>& done) {
    QElapsedTimer guard;
    guard.start();
    while (!done() && guard.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

class SessionEnd : public testing::TestWithParam<int> {};

TEST_P(SessionEnd, SignalReachesTheEventLoopOnce) {
    int calls = 0;
    SessionEndWatcher watcher([&] { ++calls; });
    ASSERT_TRUE(watcher.IsWatching());
    ASSERT_EQ(raise(GetParam()), 0);
    // raise returns only after the handler has run, so a count still at 0 proves that the callback
    // was put off.
    EXPECT_EQ(calls, 0) << "nothing runs inside the signal handler";
    EXPECT_TRUE(ProcessUntil([&] { return calls > 0; }));
    // One more event pass gives a duplicate call the chance to show itself.
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
}

INSTANTIATE_TEST_SUITE_P(Signals, SessionEnd, testing::Values(SIGTERM, SIGHUP));

TEST(SessionEndWatcherLifetime, SecondWatcherWhileOneIsActiveDoesNotWatch) {
    SessionEndWatcher first([] {});
    SessionEndWatcher second([] {});
    EXPECT_TRUE(first.IsWatching());
    EXPECT_FALSE(second.IsWatching());
}

}  // namespace
}  // namespace tactivo

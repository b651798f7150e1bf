/*
 * Checks the hand-over between a running copy and a later start over a named local socket. The
 * test thread plays the running copy: it owns the InstanceWindow and pumps Qt events, while the
 * later start's blocking call runs on a second thread and its answer comes back through
 * FromAnotherStart. Signals are counted with spies after one more event pass, so that a request
 * still queued is seen too.
 */
#include "app/instance_window.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QSignalSpy>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace tactivo {
namespace {

// The later start runs on its own thread so that this thread can serve the running copy.
template <typename Call>
auto FromAnotherStart(Call call) {
    // Both threads touch this flag, so it is atomic. The result is a plain variable because it is
    // read only after join. The 10 second guard ends the event pumping, not the call: join still
    // waits for the call to return.
    std::atomic<bool> finished = false;
    decltype(call()) result{};
    std::thread other([&] {
        result = call();
        finished = true;
    });
    QElapsedTimer guard;
    guard.start();
    while (!finished && guard.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    other.join();
    return result;
}

QString FreshName(const char* tag) {
    return InstanceWindow::DefaultName() + QStringLiteral("-") + QString::fromLatin1(tag);
}

TEST(InstanceWindow, ShowRequestReachesTheRunningCopy) {
    InstanceWindow running(FreshName("show"));
    ASSERT_TRUE(running.Create());
    QSignalSpy shown(&running, &InstanceWindow::showRequested);
    QSignalSpy closed(&running, &InstanceWindow::closeRequested);
    EXPECT_TRUE(FromAnotherStart([&] { return PostShowRequest(running.name()); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(closed.count(), 0);
}

TEST(InstanceWindow, NoRunningCopyMeansNoHandOver) {
    EXPECT_FALSE(PostShowRequest(FreshName("nobody"), 500));
}

TEST(InstanceWindow, SecondInstanceWindowCannotBeCreatedWhileOneRuns) {
    InstanceWindow running(FreshName("twice"));
    ASSERT_TRUE(running.Create());
    InstanceWindow second(running.name());
    EXPECT_FALSE(FromAnotherStart([&] { return second.Create(); }));
}

TEST(InstanceWindow, SocketLeftByADeadCopyIsTakenOver) {
    const QString name = FreshName("stale");
    {
        // A server that is never closed cleanly leaves its socket file behind.
        QLocalServer dead;
        dead.setSocketOptions(QLocalServer::UserAccessOption);
        ASSERT_TRUE(dead.listen(name));
        dead.close();
    }
    InstanceWindow running(name);
    EXPECT_TRUE(running.Create());
    QSignalSpy shown(&running, &InstanceWindow::showRequested);
    EXPECT_TRUE(FromAnotherStart([&] { return PostShowRequest(name); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.count(), 1);
}

TEST(InstanceWindow, CloseRequestsStopOnceTheCopyIsGone) {
    const QString name = FreshName("close");
    auto* running = new InstanceWindow(name);
    ASSERT_TRUE(running->Create());
    bool gone = false;
    // The window deletes itself through deleteLater when asked to close, so the test must not
    // touch or delete the pointer after the requests begin.
    QObject::connect(running, &QObject::destroyed, [&] { gone = true; });
    QObject::connect(running, &InstanceWindow::closeRequested, running, &QObject::deleteLater);
    int pauses = 0;
    // The pause callback runs on the second thread, while this one handles the close request and
    // the deletion. If one request is taken, two pauses are expected.
    const int taken = FromAnotherStart([&] {
        return CloseRunningCopies(name, [&](std::chrono::milliseconds) {
            ++pauses;
            // Give the running copy's event loop the time to go.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        });
    });
    EXPECT_TRUE(gone);
    EXPECT_GE(taken, 1);
    EXPECT_LT(taken, 18);
    EXPECT_EQ(pauses, taken + 1) << "a pause after each request and one to settle";
    EXPECT_FALSE(PostShowRequest(name, 500));
}

}  // namespace
}  // namespace tactivo

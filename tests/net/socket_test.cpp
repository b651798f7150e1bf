/*
 * Exercises sending, block receiving and host resolution. The two transfer tests run over a local
 * socket pair whose far end is closed before the call, so no network or timing decides the
 * outcome. The resolver test walks a table of numeric addresses and localhost, with a new task for
 * each row.
 */
#include "net/socket.h"

#include <gtest/gtest.h>

#include <string>

#include "net/socket_pair.h"
#include "support/loopback_server.h"
#include "support/test_task.h"

namespace tactivo {
namespace {

TEST(SocketTest, SendingToAClosedPeerFailsWithoutASignal) {
    test::SocketPair pair;
    pair.far.Reset();
    test::TestTask task;
    // Without MSG_NOSIGNAL this would end the test program with SIGPIPE.
    EXPECT_EQ(SendWithTimeout(task, pair.near.Get(), "GET / HTTP/1.0\r\n\r\n", 1000), TaskResult::kFailed);
}

TEST(SocketTest, ReceiveBlockCountsWhatArrivedBeforeAnEarlyClose) {
    test::SocketPair pair;
    ASSERT_TRUE(test::SendText(pair.far.Get(), "abc"));
    pair.far.Reset();
    test::TestTask task;
    char block[8];
    std::size_t received = 0;
    bool closed = false;
    // The block has room for 8 bytes but only 3 come before the close. The result is a failure,
    // yet received still says how much of the block is valid.
    EXPECT_EQ(ReceiveBlock(task, pair.near.Get(), block, 1000, received, closed), TaskResult::kFailed);
    EXPECT_EQ(std::string(block, received), "abc");
    EXPECT_TRUE(closed);
}

struct ResolveCase {
    const char* host;
    TaskResult result;
    std::uint16_t port;
};

TEST(SocketTest, ResolvesLiteralsAndPorts) {
    const ResolveCase cases[] = {
        {"127.0.0.1", TaskResult::kOk, 80},
        {"127.0.0.1:8080", TaskResult::kOk, 8080},
        {"localhost:81", TaskResult::kOk, 81},
        {"127.0.0.1:", TaskResult::kFailed, 0},
        {"127.0.0.1:0", TaskResult::kFailed, 0},
        {"127.0.0.1:65536", TaskResult::kFailed, 0},
        {"127.0.0.1:80x", TaskResult::kFailed, 0},
        {":80", TaskResult::kFailed, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        test::TestTask task;
        ResolvedHost resolved;
        EXPECT_EQ(ResolveHost(task, c.host, resolved), c.result);
        // Refused rows stop here, so their port 0 is never compared.
        if (c.result != TaskResult::kOk) continue;
        EXPECT_EQ(resolved.port, c.port);
        ASSERT_FALSE(resolved.addresses.empty());
        EXPECT_LE(resolved.addresses.size(), kMaxResolvedAddresses);
    }
}

}  // namespace
}  // namespace tactivo

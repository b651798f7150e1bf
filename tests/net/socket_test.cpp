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
    EXPECT_EQ(SendWithTimeout(task, pair.near.Get(), "GET / HTTP/1.0\r\n\r\n", 1000), kNetFailed);
}

TEST(SocketTest, ReceiveBlockCountsWhatArrivedBeforeAnEarlyClose) {
    test::SocketPair pair;
    ASSERT_TRUE(test::SendText(pair.far.Get(), "abc"));
    pair.far.Reset();
    test::TestTask task;
    char block[8];
    std::size_t received = 0;
    bool closed = false;
    EXPECT_EQ(ReceiveBlock(task, pair.near.Get(), block, 1000, received, closed), kNetFailed);
    EXPECT_EQ(std::string(block, received), "abc");
    EXPECT_TRUE(closed);
}

struct ResolveCase {
    const char* host;
    NetResult result;
    std::uint16_t port;
};

TEST(SocketTest, ResolvesLiteralsAndPorts) {
    const ResolveCase cases[] = {
        {"127.0.0.1", kNetOk, 80},
        {"127.0.0.1:8080", kNetOk, 8080},
        {"localhost:81", kNetOk, 81},
        {"127.0.0.1:", kNetFailed, 0},
        {"127.0.0.1:0", kNetFailed, 0},
        {"127.0.0.1:65536", kNetFailed, 0},
        {"127.0.0.1:80x", kNetFailed, 0},
        {":80", kNetFailed, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        test::TestTask task;
        ResolvedHost resolved;
        EXPECT_EQ(ResolveHost(task, c.host, resolved), c.result);
        if (c.result != kNetOk) continue;
        EXPECT_EQ(resolved.port, c.port);
        ASSERT_FALSE(resolved.addresses.empty());
        EXPECT_LE(resolved.addresses.size(), kMaxResolvedAddresses);
    }
}

}  // namespace
}  // namespace tactivo

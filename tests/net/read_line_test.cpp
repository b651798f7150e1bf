#include "net/read_line.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "net/socket.h"
#include "net/test_task.h"
#include "base/unique_fd.h"
#include "support/loopback_server.h"

namespace tactivo {
namespace {

// Two connected local stream sockets: the client reads from `near`, the test writes to `far`.
struct SocketPair {
    SocketPair() {
        int fds[2];
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds);
        near = UniqueFd(fds[0]);
        far = UniqueFd(fds[1]);
    }
    std::string Rest() {
        far.Reset();
        std::string rest;
        char buffer[4096];
        for (ssize_t n; (n = ::recv(near.Get(), buffer, sizeof buffer, 0)) > 0;)
            rest.append(buffer, static_cast<std::size_t>(n));
        return rest;
    }
    UniqueFd near;
    UniqueFd far;
};

struct LineCase {
    const char* name;
    std::string sent;  // everything the peer sends before it closes
    LineLimit limit;
    NetResult result;
    std::string line;
    std::string rest;  // what is left unread after the line
};

TEST(ReadLineTest, ReadsOneLineAndNotAByteBeyondIt) {
    const std::string longLine(300, 'x');
    const std::string piecesLine(100, 'p');  // more than two pieces
    const LineCase cases[] = {
        {"crlf", "HTTP/1.0 200 OK\r\nNext: 1\r\n", LineLimit::kKeepStart, kNetOk,
         "HTTP/1.0 200 OK", "Next: 1\r\n"},
        {"bare newline", "a\nb", LineLimit::kKeepStart, kNetOk, "a", "b"},
        {"empty line", "\r\nbody", LineLimit::kKeepStart, kNetOk, "", "body"},
        {"line over several pieces", piecesLine + "\r\nafter", LineLimit::kKeepStart, kNetOk,
         piecesLine, "after"},
        {"cr and lf in different pieces", std::string(47, 'c') + "\r\nz", LineLimit::kKeepStart,
         kNetOk, std::string(47, 'c'), "z"},
        {"long line keeps its start", longLine + "\r\nnext", LineLimit::kKeepStart, kNetOk,
         longLine.substr(0, kMaxLineChars), "next"},
        {"long line kept whole", longLine + "\r\nnext", LineLimit::kWholeOrFail, kNetOk, longLine,
         "next"},
        {"close after part of a line", "partial", LineLimit::kKeepStart, kNetOk, "partial", ""},
        {"close before any byte", "", LineLimit::kKeepStart, kNetFailed, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SocketPair pair;
        ASSERT_TRUE(test::SendText(pair.far.Get(), c.sent));
        ::shutdown(pair.far.Get(), SHUT_WR);
        test::TestTask task;
        std::string line;
        EXPECT_EQ(ReadLine(task, pair.near.Get(), 1000, line, c.limit), c.result);
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(pair.Rest(), c.rest);
    }
}

TEST(ReadLineTest, ALineThatNeverEndsFailsPastTheLongLimit) {
    SocketPair pair;
    std::thread writer([fd = pair.far.Get()] {
        const std::string chunk(4096, 'q');
        for (std::size_t sent = 0; sent <= kMaxLongLineChars + chunk.size(); sent += chunk.size()) {
            if (!test::SendText(fd, chunk)) break;
        }
    });
    test::TestTask task;
    std::string line;
    EXPECT_EQ(ReadLine(task, pair.near.Get(), 5000, line, LineLimit::kWholeOrFail), kNetFailed);
    EXPECT_LE(line.size(), kMaxLongLineChars);
    pair.near.Reset();
    writer.join();
}

TEST(ReadLineTest, AStopRequestEndsTheWaitForALine) {
    SocketPair pair;
    test::TestTask task;
    task.StopAtPoll(3);
    std::string line;
    EXPECT_EQ(ReadLine(task, pair.near.Get(), 60000, line), kNetCancelled);
}

TEST(SocketTest, SendingToAClosedPeerFailsWithoutASignal) {
    SocketPair pair;
    pair.far.Reset();
    test::TestTask task;
    // Without MSG_NOSIGNAL this would end the test program with SIGPIPE.
    EXPECT_EQ(SendWithTimeout(task, pair.near.Get(), "GET / HTTP/1.0\r\n\r\n", 1000), kNetFailed);
}

TEST(SocketTest, ReceiveBlockCountsWhatArrivedBeforeAnEarlyClose) {
    SocketPair pair;
    ASSERT_TRUE(test::SendText(pair.far.Get(), "abc"));
    pair.far.Reset();
    test::TestTask task;
    char block[8];
    std::size_t received = 0;
    EXPECT_EQ(ReceiveBlock(task, pair.near.Get(), block, 1000, received), kNetFailed);
    EXPECT_EQ(std::string(block, received), "abc");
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
        ResolvedHost resolved;
        EXPECT_EQ(ResolveHost(c.host, resolved), c.result);
        if (c.result != kNetOk) continue;
        EXPECT_EQ(resolved.port, c.port);
        ASSERT_FALSE(resolved.addresses.empty());
        EXPECT_LE(resolved.addresses.size(), kMaxResolvedAddresses);
    }
}

}  // namespace
}  // namespace tactivo

#include "net/read_line.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>

#include <string>
#include <thread>

#include "net/socket_pair.h"
#include "support/loopback_server.h"
#include "support/test_task.h"

namespace tactivo {
namespace {

struct LineCase {
    const char* name;
    std::string sent;  // everything the peer sends before it closes
    LineLimit limit;
    TaskResult result;
    std::string line;
    std::string rest;  // what is left unread after the line
};

TEST(ReadLineTest, ReadsOneLineAndNotAByteBeyondIt) {
    const std::string longLine(300, 'x');
    const std::string piecesLine(100, 'p');  // more than two pieces
    const LineCase cases[] = {
        {"crlf", "HTTP/1.0 200 OK\r\nNext: 1\r\n", LineLimit::kKeepStart, TaskResult::kOk,
         "HTTP/1.0 200 OK", "Next: 1\r\n"},
        {"bare newline", "a\nb", LineLimit::kKeepStart, TaskResult::kOk, "a", "b"},
        {"empty line", "\r\nbody", LineLimit::kKeepStart, TaskResult::kOk, "", "body"},
        {"line over several pieces", piecesLine + "\r\nafter", LineLimit::kKeepStart, TaskResult::kOk,
         piecesLine, "after"},
        {"cr and lf in different pieces", std::string(47, 'c') + "\r\nz", LineLimit::kKeepStart,
         TaskResult::kOk, std::string(47, 'c'), "z"},
        {"long line keeps its start", longLine + "\r\nnext", LineLimit::kKeepStart, TaskResult::kOk,
         longLine.substr(0, kMaxLineChars), "next"},
        {"long line kept whole", longLine + "\r\nnext", LineLimit::kWholeOrFail, TaskResult::kOk, longLine,
         "next"},
        {"close after part of a line", "partial", LineLimit::kKeepStart, TaskResult::kOk, "partial", ""},
        {"close before any byte", "", LineLimit::kKeepStart, TaskResult::kFailed, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::SocketPair pair;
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
    test::SocketPair pair;
    std::thread writer([fd = pair.far.Get()] {
        const std::string chunk(4096, 'q');
        for (std::size_t sent = 0; sent <= kMaxLongLineChars + chunk.size(); sent += chunk.size()) {
            if (!test::SendText(fd, chunk)) break;
        }
    });
    test::TestTask task;
    std::string line;
    EXPECT_EQ(ReadLine(task, pair.near.Get(), 5000, line, LineLimit::kWholeOrFail), TaskResult::kFailed);
    EXPECT_LE(line.size(), kMaxLongLineChars);
    pair.near.Reset();
    writer.join();
}

TEST(ReadLineTest, AStopRequestEndsTheWaitForALine) {
    test::SocketPair pair;
    test::TestTask task;
    task.StopAtPoll(3);
    std::string line;
    EXPECT_EQ(ReadLine(task, pair.near.Get(), 60000, line), TaskResult::kCancelled);
}

}  // namespace
}  // namespace tactivo

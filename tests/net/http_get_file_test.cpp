#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "net/http_client.h"
#include "support/file_text.h"
#include "support/loopback_server.h"
#include "support/proxy_environment.h"
#include "support/temp_dir.h"
#include "support/test_task.h"

namespace tactivo {
namespace {

using test::LoopbackServer;
using test::Reply;

std::string Ok(const std::string& body) {
    return "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Files in the folder, hidden ones included, so that a leftover partial download shows.
std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

class HttpGetFileTest : public test::ProxyEnvironment {
protected:
    std::filesystem::path Target() const { return folder_ / "b.csv"; }
    TaskResult Get(const std::string& url, bool follow = true) {
        return HttpGetFile(task_, url, Target(), follow);
    }

    test::TempDir folder_{"tactivo-net"};
    test::TestTask task_;
};

struct StatusCase {
    const char* statusLine;
    TaskResult result;
};

TEST_F(HttpGetFileTest, AcceptsOnlyHttpStatusLinesWithCode200) {
    const StatusCase cases[] = {
        {"HTTP/1.1 200 OK", TaskResult::kOk},
        {"http/1.0 200", TaskResult::kOk},
        {"http/1.0 204 No Content", TaskResult::kFailed},
        {"HTTP/1.1 2000", TaskResult::kFailed},
        {"HTTP/1.1 200x", TaskResult::kFailed},
        {"HTTP/1.1  200 OK", TaskResult::kFailed},
        {"HTTP/1.0 206 Partial Content", TaskResult::kFailed},
        {"HTTP/1.0 299 Fine", TaskResult::kFailed},
        {"HTTP/2 200 OK", TaskResult::kFailed},
        {"ICY 200 OK", TaskResult::kFailed},
        {"HTTP/1.0 404 Not Found", TaskResult::kFailed},
        {"HTTP/1.0 500 Server Error", TaskResult::kFailed},
        {"HTTP/1.0 199 Odd", TaskResult::kFailed},
        {"HTTP/1.0", TaskResult::kFailed},
        {"", TaskResult::kFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statusLine);
        LoopbackServer server(Reply(std::string(c.statusLine) + "\r\nContent-Length: 2\r\n\r\nok"));
        EXPECT_EQ(Get(server.Url("/a/b.csv")), c.result);
        EXPECT_EQ(std::filesystem::exists(Target()), c.result == TaskResult::kOk);
        if (c.result == TaskResult::kOk) {
            EXPECT_EQ(test::ReadFileText(Target()), "ok");
        }
        std::filesystem::remove(Target());
    }
}

TEST_F(HttpGetFileTest, SendsAnHttp10RequestWithTheHost) {
    LoopbackServer server(Reply(Ok("x")));
    ASSERT_EQ(Get(server.Url("/a/b%20c.csv")), TaskResult::kOk);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0], "GET /a/b%20c.csv HTTP/1.0\r\nHost: " + server.Host() + "\r\n\r\n");
}

struct RedirectCase {
    const char* location;
    const char* requested;  // the path the second request asks for
};

TEST_F(HttpGetFileTest, FollowsOneRedirect) {
    const RedirectCase cases[] = {
        {"/x/y.csv", "/x/y.csv"},
        {"../c.csv", "/a/c.csv"},
        {"d.csv", "/a/b.csv/d.csv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        LoopbackServer server([&](int connection, const std::string& head) {
            if (head.starts_with("GET /a/b.csv ")) {
                test::SendText(connection, "HTTP/1.1 302 Found\r\nServer: test\r\nlocation:   " +
                                               std::string(c.location) + "\r\n\r\n");
            } else {
                test::SendText(connection, Ok("moved"));
            }
        });
        ASSERT_EQ(Get(server.Url("/a/b.csv")), TaskResult::kOk);
        const auto requests = server.Requests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_TRUE(requests[1].starts_with("GET " + std::string(c.requested) + " HTTP/1.0\r\n"))
            << requests[1];
        EXPECT_EQ(test::ReadFileText(Target()), "moved");
    }
}

TEST_F(HttpGetFileTest, RedirectsThatCannotBeFollowedFail) {
    struct Case {
        const char* name;
        std::string reply;
        bool follow;
    };
    const Case cases[] = {
        {"a second redirect", "HTTP/1.0 302 Found\r\nLocation: /again\r\n\r\n", true},
        {"no location", "HTTP/1.0 301 Moved\r\nServer: test\r\n\r\n", true},
        {"follow off, 301", "HTTP/1.0 301 Moved\r\nLocation: /x\r\n\r\n", false},
        {"follow off, 302", "HTTP/1.0 302 Found\r\nLocation: /x\r\n\r\n", false},
        {"follow off, 304", "HTTP/1.0 304 Not Modified\r\n\r\n", false},
        {"a header line that never ends", "HTTP/1.0 302 Found\r\nX: " + std::string(70000, 'x'),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server(Reply(c.reply));
        EXPECT_EQ(Get(server.Url("/a/b.csv"), c.follow), TaskResult::kFailed);
        EXPECT_FALSE(std::filesystem::exists(Target()));
    }
}

struct BodyCase {
    const char* name;
    std::string reply;
    TaskResult result;
    std::string file;
};

TEST_F(HttpGetFileTest, TakesTheBodyByItsAnnouncedLengthOrToTheClose) {
    const BodyCase cases[] = {
        {"announced length stops the read", "HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\nabcdef",
         TaskResult::kOk, "abc"},
        {"zero length reads no body", "HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\nextra", TaskResult::kOk,
         ""},
        {"lower-case length stops the read too", "HTTP/1.0 200 OK\r\ncontent-length: 3\r\n\r\nabcdef",
         TaskResult::kOk, "abc"},
        {"the same length twice", "HTTP/1.0 200 OK\r\nContent-Length: 3\r\nCONTENT-LENGTH:3\r\n\r\nabcdef",
         TaskResult::kOk, "abc"},
        {"two lengths that disagree", "HTTP/1.0 200 OK\r\nContent-Length: 3\r\nContent-Length: 5\r\n\r\nabcdef",
         TaskResult::kFailed, ""},
        {"a length with more after it", "HTTP/1.0 200 OK\r\nContent-Length: 3 4\r\n\r\nabcdef",
         TaskResult::kFailed, ""},
        {"a chunked body", "HTTP/1.0 200 OK\r\ntransfer-encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n",
         TaskResult::kFailed, ""},
        {"a compressed body", "HTTP/1.0 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 3\r\n\r\n\x1f\x8b\x08",
         TaskResult::kFailed, ""},
        {"an identity encoding", "HTTP/1.0 200 OK\r\nContent-Encoding: identity\r\n\r\nplain",
         TaskResult::kOk, "plain"},
        {"no length reads to the close", "HTTP/1.0 200 OK\r\nServer: test\r\n\r\nto the end",
         TaskResult::kOk, "to the end"},
        {"empty body to the close", "HTTP/1.0 200 OK\r\n\r\n", TaskResult::kOk, ""},
        {"close before the announced length",
         "HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nshort", TaskResult::kFailed, ""},
        {"close inside the headers", "HTTP/1.0 200 OK\r\nServer: te", TaskResult::kFailed, ""},
        {"length that is no number", "HTTP/1.0 200 OK\r\nContent-Length: many\r\n\r\nabc",
         TaskResult::kFailed, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server(Reply(c.reply));
        EXPECT_EQ(Get(server.Url("/a/b.csv")), c.result);
        if (c.result == TaskResult::kOk) {
            EXPECT_EQ(test::ReadFileText(Target()), c.file);
            EXPECT_EQ(FolderEntries(folder_.path()), std::vector<std::string>{"b.csv"});
        } else {
            EXPECT_TRUE(FolderEntries(folder_.path()).empty());
        }
        std::filesystem::remove(Target());
    }
}

TEST_F(HttpGetFileTest, ABodyOverTheLimitFailsWhileItArrives) {
    struct Case {
        const char* name;
        std::string reply;
        TaskResult result;
    };
    const std::string body(5000, 'z');
    const Case cases[] = {
        {"announced and at the limit", Ok(body.substr(0, 4096)), TaskResult::kOk},
        {"announced and over it", Ok(body), TaskResult::kFailed},
        {"unannounced and at the limit", "HTTP/1.0 200 OK\r\n\r\n" + body.substr(0, 4096), TaskResult::kOk},
        {"unannounced and over it", "HTTP/1.0 200 OK\r\n\r\n" + body, TaskResult::kFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server(Reply(c.reply));
        EXPECT_EQ(HttpGetFile(task_, server.Url("/a"), Target(), false, FetchLimits{4096, 0}), c.result);
        EXPECT_EQ(FolderEntries(folder_.path()).size(), c.result == TaskResult::kOk ? 1u : 0u);
        std::filesystem::remove(Target());
    }
}

TEST_F(HttpGetFileTest, AServerThatTricklesFailsAtTheDeadlineThoughEveryByteIsInTime) {
    std::atomic<bool> done{false};
    LoopbackServer server([&](int connection, const std::string&) {
        test::SendText(connection, "HTTP/1.0 200 OK\r\n\r\n");
        // A byte every 50 ms restarts any per-wait time-out; only the whole fetch's limit ends it.
        while (!done && test::SendText(connection, "x")) ::poll(nullptr, 0, 50);
    });
    EXPECT_EQ(HttpGetFile(task_, server.Url("/a"), Target(), false, FetchLimits{UINT64_MAX, 600}),
              TaskResult::kFailed);
    done = true;
    EXPECT_TRUE(FolderEntries(folder_.path()).empty());
}

TEST_F(HttpGetFileTest, AResetEndsABodyOfNoAnnouncedLengthAsAFailure) {
    LoopbackServer server([](int connection, const std::string&) {
        test::SendText(connection, "HTTP/1.0 200 OK\r\n\r\nthe first half");
        // Closing with a zero linger time sends a reset instead of the orderly end.
        const linger abort{1, 0};
        ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    });
    EXPECT_EQ(Get(server.Url("/a/b.csv")), TaskResult::kFailed);
    EXPECT_TRUE(FolderEntries(folder_.path()).empty());
}

TEST_F(HttpGetFileTest, AFailedDownloadLeavesAnEarlierFileAsItWas) {
    test::WriteFileText(Target(), "complete earlier copy");
    LoopbackServer server(Reply("HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\npart"));
    EXPECT_EQ(Get(server.Url("/a/b.csv")), TaskResult::kFailed);
    EXPECT_EQ(test::ReadFileText(Target()), "complete earlier copy");
    EXPECT_EQ(FolderEntries(folder_.path()), std::vector<std::string>{"b.csv"});
}

TEST_F(HttpGetFileTest, ASuccessfulDownloadReplacesAnEarlierFile) {
    test::WriteFileText(Target(), "an older and longer copy");
    LoopbackServer server(Reply(Ok("new")));
    EXPECT_EQ(Get(server.Url("/a/b.csv")), TaskResult::kOk);
    EXPECT_EQ(test::ReadFileText(Target()), "new");
}

TEST_F(HttpGetFileTest, ADownloadedFileGetsThePermissionsOfAnyNewFile) {
    const mode_t saved = ::umask(022);
    LoopbackServer server(Reply(Ok("x")));
    EXPECT_EQ(Get(server.Url("/a")), TaskResult::kOk);
    ::umask(saved);
    using std::filesystem::perms;
    EXPECT_EQ(std::filesystem::status(Target()).permissions(),
              perms::owner_read | perms::owner_write | perms::group_read | perms::others_read);
}

TEST_F(HttpGetFileTest, ATargetThatCannotBeWrittenFails) {
    LoopbackServer server(Reply(Ok("x")));
    EXPECT_EQ(HttpGetFile(task_, server.Url("/a"), folder_ / "missing" / "b.csv", true),
              TaskResult::kFailed);
}

TEST_F(HttpGetFileTest, ALargeBodyArrivesWholeWithProgressRisingToTheEnd) {
    std::string body(3 * 1024 * 1024 + 17, '\0');
    for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>((i * 7919) >> 3);
    LoopbackServer server(Reply(Ok(body)));
    ASSERT_EQ(Get(server.Url("/big.bin")), TaskResult::kOk);
    EXPECT_TRUE(test::ReadFileText(Target()) == body);
    const auto& progress = task_.progress;
    ASSERT_GT(progress.size(), 2u);
    EXPECT_EQ(progress.front(), 0.0);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_LT(progress[progress.size() / 2], 1.0);
    EXPECT_DOUBLE_EQ(progress.back(), 1.0);
}

TEST_F(HttpGetFileTest, AStopDuringTheBodyCancelsAndLeavesNoFile) {
    const std::string body(1 << 20, 'b');
    LoopbackServer server(Reply(Ok(body)));
    task_.StopAtPoll(100);
    EXPECT_EQ(Get(server.Url("/big.bin")), TaskResult::kCancelled);
    EXPECT_TRUE(FolderEntries(folder_.path()).empty());
}

// A loopback listener that never accepts, its queue filled so that a further connection hangs.
class HangingListener {
public:
    HangingListener() : listener_(test::OpenLoopbackSocket(true, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(test::LocalPort(listener_));
        for (int i = 0; i < 16; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            fillers_.emplace_back(fd);
            ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
            pollfd entry{fd, POLLOUT, 0};
            if (::poll(&entry, 1, 300) == 0) {
                hangs_ = true;  // the queue is full
                return;
            }
        }
    }
    ~HangingListener() { ::close(listener_); }
    std::string Host() const { return "127.0.0.1:" + std::to_string(test::LocalPort(listener_)); }
    bool Hangs() const { return hangs_; }

private:
    int listener_;
    bool hangs_ = false;
    std::vector<UniqueFd> fillers_;
};

TEST_F(HttpGetFileTest, AStopDuringTheConnectWaitCancels) {
    HangingListener listener;
    ASSERT_TRUE(listener.Hangs());
    // The first poll comes before the socket is made; the third is two wait steps into it.
    task_.StopAtPoll(3);
    EXPECT_EQ(Get("http://" + listener.Host() + "/a/b.csv"), TaskResult::kCancelled);
    EXPECT_EQ(task_.Polls(), 3);
    EXPECT_FALSE(std::filesystem::exists(Target()));
}

// A CONNECT proxy of the test's own: it answers the CONNECT with `answer` and, when that opens
// the tunnel, serves the tunnelled request with `reply` itself.
LoopbackServer::Handler Proxy(std::string answer, std::string reply,
                              std::vector<std::string>& tunnelled) {
    return [answer = std::move(answer), reply = std::move(reply), &tunnelled](
               int connection, const std::string&) {
        test::SendText(connection, answer);
        if (!answer.starts_with("HTTP/1.0 200")) return;
        const std::string request = test::ReadRequestHead(connection);
        if (request.empty()) return;  // the client gave up on the tunnel
        tunnelled.push_back(request);
        test::SendText(connection, reply);
    };
}

TEST_F(HttpGetFileTest, ARefusedDirectConnectionTunnelsThroughTheProxy) {
    const int refusing = test::OpenLoopbackSocket(false);
    const std::string host = "127.0.0.1:" + std::to_string(test::LocalPort(refusing));
    std::vector<std::string> tunnelled;
    LoopbackServer proxy(Proxy("HTTP/1.0 200 Connection established\r\nVia: test\r\n\r\n",
                               Ok("via proxy"), tunnelled));
    for (const std::string& setting :
         {"http://" + proxy.Host() + "/", "http=" + proxy.Host() + ";https=127.0.0.1:9"}) {
        SCOPED_TRACE(setting);
        setenv("http_proxy", setting.c_str(), 1);
        tunnelled.clear();
        ASSERT_EQ(Get("http://" + host + "/a/b.csv"), TaskResult::kOk);
        EXPECT_EQ(proxy.Requests().back(), "CONNECT " + host + " HTTP/1.0\r\n\r\n");
        ASSERT_EQ(tunnelled.size(), 1u);
        EXPECT_EQ(tunnelled[0], "GET /a/b.csv HTTP/1.0\r\nHost: " + host + "\r\n\r\n");
        EXPECT_EQ(test::ReadFileText(Target()), "via proxy");
    }
    ::close(refusing);
}

TEST_F(HttpGetFileTest, TheProxyIsLeftAloneWhileTheDirectConnectionWorks) {
    std::vector<std::string> tunnelled;
    LoopbackServer proxy(Proxy("HTTP/1.0 200 OK\r\n\r\n", Ok("via proxy"), tunnelled));
    setenv("http_proxy", proxy.Host().c_str(), 1);
    LoopbackServer server(Reply(Ok("direct")));
    ASSERT_EQ(Get(server.Url("/a/b.csv")), TaskResult::kOk);
    EXPECT_EQ(test::ReadFileText(Target()), "direct");
    EXPECT_TRUE(proxy.Requests().empty());
}

TEST_F(HttpGetFileTest, AProxyThatRefusesTheTunnelFails) {
    const int refusing = test::OpenLoopbackSocket(false);
    const std::string host = "127.0.0.1:" + std::to_string(test::LocalPort(refusing));
    const std::string answers[] = {
        "HTTP/1.0 407 Proxy Authentication Required\r\n\r\n",
        "HTTP/1.1 502 Bad Gateway\r\n\r\n",
        "SOCKS\r\n\r\n",
        "HTTP/1.0 200 " + std::string(70000, 'x'),
    };
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.substr(0, 40));
        std::vector<std::string> tunnelled;
        {
            LoopbackServer proxy(Proxy(answer, Ok("never"), tunnelled));
            setenv("HTTP_PROXY", proxy.Host().c_str(), 1);
            EXPECT_EQ(Get("http://" + host + "/a/b.csv"), TaskResult::kFailed);
        }
        EXPECT_TRUE(tunnelled.empty());
        EXPECT_FALSE(std::filesystem::exists(Target()));
    }
    ::close(refusing);
}

TEST_F(HttpGetFileTest, ARefusedConnectionWithoutAProxyFails) {
    const int refusing = test::OpenLoopbackSocket(false);
    EXPECT_EQ(Get("http://127.0.0.1:" + std::to_string(test::LocalPort(refusing)) + "/a"),
              TaskResult::kFailed);
    ::close(refusing);
}

}  // namespace
}  // namespace tactivo

#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tactivo::test {

// A TCP socket bound to 127.0.0.1 on a port the system picks; `listening` makes it accept.
// Bound without listening, it refuses every connection.
inline int OpenLoopbackSocket(bool listening, int backlog = 16) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int reuse = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    if (listening) ::listen(fd, backlog);
    return fd;
}

inline std::uint16_t LocalPort(int fd) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
}

inline bool SendText(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            pollfd entry{fd, POLLOUT, 0};
            ::poll(&entry, 1, 1000);
            continue;
        }
        if (n <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Reads up to and including the first empty line (a request or a CONNECT and its headers).
inline std::string ReadRequestHead(int fd) {
    std::string head;
    char c = 0;
    while (!head.ends_with("\r\n\r\n") && ::recv(fd, &c, 1, 0) == 1) head.push_back(c);
    return head;
}

// A server on 127.0.0.1 that runs `handler` on each connection it accepts, one after another,
// on a thread of its own, and keeps what each connection's request head was.
class LoopbackServer {
public:
    // The handler gets the connection and the request head already read from it.
    using Handler = std::function<void(int connection, const std::string& requestHead)>;

    explicit LoopbackServer(Handler handler)
        : handler_(std::move(handler)), listener_(OpenLoopbackSocket(true)),
          thread_([this] { Serve(); }) {}
    ~LoopbackServer() {
        stop_ = true;
        thread_.join();
        ::close(listener_);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::uint16_t Port() const { return LocalPort(listener_); }
    std::string Host() const { return "127.0.0.1:" + std::to_string(Port()); }
    std::string Url(std::string_view path) const { return "http://" + Host() + std::string(path); }

    std::vector<std::string> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    void Serve() {
        while (!stop_) {
            pollfd entry{listener_, POLLIN, 0};
            if (::poll(&entry, 1, 20) <= 0) continue;
            const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) continue;
            const std::string head = ReadRequestHead(connection);
            {
                std::lock_guard lock(mutex_);
                requests_.push_back(head);
            }
            handler_(connection, head);
            ::close(connection);
        }
    }

    Handler handler_;
    int listener_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

// A handler that answers every request with the same bytes and then closes.
inline LoopbackServer::Handler Reply(std::string reply) {
    return [reply = std::move(reply)](int connection, const std::string&) {
        SendText(connection, reply);
    };
}

}  // namespace tactivo::test

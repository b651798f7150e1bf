/*
 * Provides the cancellable socket steps that a connection goes through: resolve a name, connect to
 * one of its addresses, then send and receive. Sockets are opened non-blocking, so a call that
 * cannot go on returns at once and the waiting happens in short poll steps, between which the task
 * is asked whether to stop. The name lookup has no such steps and runs on its own thread.
 * ResolvedHost carries the port and addresses from the lookup to the connect, and the caller's
 * UniqueFd owns the resulting socket.
 */
#include "net/socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace tactivo {

namespace {

// One poll step: true when the socket shows any of `events`, or an error or hang-up.
bool PollStep(int socket, short events, int stepMs) {
    // Errors and hang-ups count as ready because poll reports them in its result whether asked for
    // or not. After a signal the step starts again with its full length.
    pollfd entry{socket, events, 0};
    for (;;) {
        const int ready = ::poll(&entry, 1, stepMs);
        if (ready >= 0) return ready > 0;
        if (errno != EINTR) return true;  // let the next socket call report the failure
    }
}

UniqueFd OpenTcpSocket() {
    UniqueFd socket(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!socket) return socket;
    // Larger buffers than the defaults, for throughput on fast links.
    const int sendBytes = kSendBufferBytes;
    // The buffer sizes are set before connecting because TCP agrees on its window scaling during
    // the handshake. A refused size is ignored: the connection works with the defaults too.
    const int receiveBytes = kReceiveBufferBytes;
    ::setsockopt(socket.Get(), SOL_SOCKET, SO_SNDBUF, &sendBytes, sizeof sendBytes);
    ::setsockopt(socket.Get(), SOL_SOCKET, SO_RCVBUF, &receiveBytes, sizeof receiveBytes);
    return socket;
}

// Starts the connection and waits for it; TaskResult::kFailed leaves the socket to be closed.
TaskResult ConnectOne(TaskControl& task, int socket, in_addr address, std::uint16_t port,
                     std::int32_t timeoutMs) {
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    peer.sin_addr = address;
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0)
        return TaskResult::kOk;
    // EINPROGRESS is the usual answer of a non-blocking connect. After EINTR the attempt also goes
    // on in the background, so both are waited for instead of calling connect again.
    if (errno != EINPROGRESS && errno != EINTR) return TaskResult::kFailed;
    // The last step is cut to what remains: a timeoutMs of 500 gives steps of 200, 200 and 100.
    for (std::int32_t left = timeoutMs; left > 0; left -= kNetWaitStepMs) {
        const bool ready = PollStep(socket, POLLOUT, std::min(left, kNetWaitStepMs));
        // Asked before the result is looked at, so a stop request wins even over a connection that
        // has just been made.
        if (task.IsStopRequested()) return TaskResult::kCancelled;
        if (!ready) continue;
        // A refused connection makes the socket ready as well; only SO_ERROR tells success (0)
        // from failure.
        int error = 0;
        socklen_t size = sizeof error;
        if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
            return TaskResult::kFailed;
        return TaskResult::kOk;
    }
    return TaskResult::kFailed;
}

// A name lookup cannot be interrupted, so it runs on a thread of its own that shares this with
// the caller; a caller asked to stop leaves the lookup behind to end by itself.
struct NameLookup {
    // Guards done and addresses, which the lookup thread fills in while the caller may be waiting.
    std::mutex lock;
    std::condition_variable ended;
    bool done = false;
    std::vector<in_addr> addresses;
};

void RunLookup(const std::string& name, NameLookup& lookup) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Naming one socket type keeps getaddrinfo from listing an address once per type, which would
    // use up the few places with duplicates.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    std::vector<in_addr> addresses;
    if (::getaddrinfo(name.c_str(), nullptr, &hints, &found) == 0) {
        for (const addrinfo* entry = found;
             entry != nullptr && addresses.size() < kMaxResolvedAddresses; entry = entry->ai_next) {
            if (entry->ai_family != AF_INET || entry->ai_addr == nullptr) continue;
            addresses.push_back(reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr);
        }
        ::freeaddrinfo(found);
    }
    // The lock is taken only now, after the slow lookup, so the waiting caller can wake and check
    // for a stop. A failed lookup also sets done, with an empty list, or the caller would wait on.
    std::lock_guard guard(lookup.lock);
    lookup.addresses = std::move(addresses);
    lookup.done = true;
    lookup.ended.notify_all();
}

TaskResult LookUpName(TaskControl& task, std::string name, std::vector<in_addr>& addresses) {
    // Shared ownership lets a detached thread finish writing its result after this function has
    // returned.
    auto lookup = std::make_shared<NameLookup>();
    std::thread worker;
    try {
        // The thread gets its own copies of the pointer and the name, so nothing in it refers to
        // the caller's stack.
        worker = std::thread([lookup, name = std::move(name)] { RunLookup(name, *lookup); });
    } catch (const std::system_error&) {
        return TaskResult::kFailed;
    }
    std::unique_lock guard(lookup->lock);
    // The predicate is tested before the first wait too, so a lookup that ends early is not
    // missed.
    while (!lookup->ended.wait_for(guard, std::chrono::milliseconds(kNetWaitStepMs),
                                   [&] { return lookup->done; })) {
        if (task.IsStopRequested()) {
            guard.unlock();
            // A std::thread destroyed while joinable terminates the program, so each way out after
            // the start either detaches or joins.
            worker.detach();
            return TaskResult::kCancelled;
        }
    }
    addresses = std::move(lookup->addresses);
    guard.unlock();
    worker.join();
    return TaskResult::kOk;
}

}  // namespace

bool ParsePort(std::string_view text, std::uint16_t& port) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Requiring the parse to reach the end refuses "80x" as well as an empty text. The port is
    // assigned only after all checks, so a failure leaves the caller's value alone.
    if (error != std::errc() || end != text.data() + text.size()) return false;
    if (value == 0 || value > 65535) return false;
    port = static_cast<std::uint16_t>(value);
    return true;
}

TaskResult ResolveHost(TaskControl& task, std::string_view host, ResolvedHost& resolved) {
    resolved = ResolvedHost{};
    if (host.empty() || host.size() > kMaxHostChars) return TaskResult::kFailed;
    std::string name(host);
    if (const auto colon = host.find(':'); colon != std::string_view::npos) {
        if (!ParsePort(host.substr(colon + 1), resolved.port)) return TaskResult::kFailed;
        name.resize(colon);
    }
    if (name.empty()) return TaskResult::kFailed;
    in_addr literal{};
    if (::inet_pton(AF_INET, name.c_str(), &literal) == 1) {
        resolved.addresses.push_back(literal);
        return TaskResult::kOk;
    }
    if (task.IsStopRequested()) return TaskResult::kCancelled;
    const TaskResult looked = LookUpName(task, std::move(name), resolved.addresses);
    // A lookup that ran but found nothing comes back as kOk with an empty list, and becomes a
    // failure here.
    if (looked == TaskResult::kOk && resolved.addresses.empty()) return TaskResult::kFailed;
    return looked;
}

TaskResult ConnectWithTimeout(TaskControl& task, const ResolvedHost& host, std::int32_t timeoutMs,
                             UniqueFd& socket) {
    for (const in_addr address : host.addresses) {
        // A socket whose connect failed cannot be relied on for another attempt, so each address
        // gets a new one. With four addresses the whole call may take four times timeoutMs.
        socket.Reset();
        if (task.IsStopRequested()) return TaskResult::kCancelled;
        socket = OpenTcpSocket();
        if (!socket) continue;
        const TaskResult result = ConnectOne(task, socket.Get(), address, host.port, timeoutMs);
        if (result == TaskResult::kOk) return TaskResult::kOk;
        socket.Reset();
        if (result == TaskResult::kCancelled) return TaskResult::kCancelled;
    }
    return TaskResult::kFailed;
}

TaskResult SendWithTimeout(TaskControl& task, int socket, std::string_view data,
                          std::int32_t timeoutMs) {
    if (task.IsStopRequested()) return TaskResult::kCancelled;
    std::int32_t left = timeoutMs;
    // Sending is tried first and poll is used only when the send buffer is full. This relies on
    // the socket being non-blocking: on a blocking one, send itself would wait and a stop request
    // would go unnoticed.
    while (!data.empty()) {
        // MSG_NOSIGNAL: a peer that has gone is an error here, never a SIGPIPE.
        const ssize_t sent = ::send(socket, data.data(), data.size(), MSG_NOSIGNAL);
        if (sent >= 0) {
            data.remove_prefix(static_cast<std::size_t>(sent));
            continue;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return TaskResult::kFailed;
        const bool ready = PollStep(socket, POLLOUT, kNetWaitStepMs);
        if (task.IsStopRequested()) return TaskResult::kCancelled;
        if (ready) continue;
        left -= kNetWaitStepMs;
        if (left <= kNetWaitStepMs) return TaskResult::kFailed;
    }
    return TaskResult::kOk;
}

TaskResult WaitUntilReadable(TaskControl& task, int socket, std::int32_t timeoutMs) {
    for (std::int32_t left = timeoutMs;;) {
        if (task.IsStopRequested()) return TaskResult::kCancelled;
        if (PollStep(socket, POLLIN, kNetWaitStepMs)) return TaskResult::kOk;
        left -= kNetWaitStepMs;
        if (left <= kNetWaitStepMs) return TaskResult::kFailed;
    }
}

std::ptrdiff_t PeekSocket(int socket, std::span<char> buffer) {
    for (;;) {
        const ssize_t n = ::recv(socket, buffer.data(), buffer.size(), MSG_PEEK | MSG_DONTWAIT);
        // Only an interruption is retried; errno is left as it is for the caller, who tells
        // "nothing waiting" from a real error by it.
        if (n >= 0 || errno != EINTR) return n;
    }
}

TaskResult ReceiveBlock(TaskControl& task, int socket, std::span<char> block, std::int32_t timeoutMs,
                       std::size_t& received, bool& closed) {
    received = 0;
    closed = false;
    // The time-out starts afresh at each wait, so a slow but steady peer does not fail. The task
    // is asked only while waiting, so a block that has already arrived completes without a check.
    while (received < block.size()) {
        // Bytes already waiting need no wait; on a fast link that is nearly every block.
        const ssize_t n =
            ::recv(socket, block.data() + received, block.size() - received, MSG_DONTWAIT);
        if (n > 0) {
            received += static_cast<std::size_t>(n);
            continue;
        }
        // A peer's close before the block is full is a failure here, but closed and received let
        // the caller decide whether the shorter data is acceptable.
        if (n == 0) {
            closed = true;
            return TaskResult::kFailed;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return TaskResult::kFailed;
        if (const TaskResult waited = WaitUntilReadable(task, socket, timeoutMs); waited != TaskResult::kOk)
            return waited;
    }
    return TaskResult::kOk;
}

}  // namespace tactivo

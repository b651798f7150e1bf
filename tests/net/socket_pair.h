#pragma once

#include <sys/socket.h>

#include <string>

#include "base/unique_fd.h"

namespace tactivo::test {

// Two connected local stream sockets: the client reads from `near`, the test writes to `far`.
struct SocketPair {
    SocketPair() {
        int fds[2];
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds);
        near = UniqueFd(fds[0]);
        far = UniqueFd(fds[1]);
    }
    // Everything still unread, once the test's end has closed.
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

}  // namespace tactivo::test

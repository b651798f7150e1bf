// Answers HttpGetFile's request with arbitrary bytes from a server on 127.0.0.1 and lets the
// client make what it can of them: status line, headers, body. Redirects are not followed and
// no proxy is set, so nothing ever leaves the loopback address.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "base/task_control.h"
#include "base/unique_fd.h"
#include "net/http_client.h"

namespace {

namespace fs = std::filesystem;

std::mutex replyMutex;
std::string reply;

// Reads the request up to its blank line, sends the reply and closes, for every connection.
void Serve(int listener) {
    for (;;) {
        tactivo::UniqueFd connection(::accept(listener, nullptr, nullptr));
        if (!connection) continue;
        std::string request;
        char buffer[512];
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(connection.Get(), buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        std::string answer;
        {
            std::lock_guard lock(replyMutex);
            answer = reply;
        }
        for (std::size_t sent = 0; sent < answer.size();) {
            const ssize_t n = ::send(connection.Get(), answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
    }
}

// The server's URL, started on first use.
const std::string& ServerUrl() {
    static const std::string url = [] {
        ::unsetenv("http_proxy");
        ::unsetenv("HTTP_PROXY");
        const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(listener, 16) != 0 ||
            ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            std::abort();
        }
        std::thread(Serve, listener).detach();
        return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/sample.wav";
    }();
    return url;
}

const fs::path& Target() {
    static const fs::path target = [] {
        std::string name = (fs::temp_directory_path() / "tactivo-fuzz-XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr) std::abort();
        return fs::path(name) / "sample.wav";
    }();
    return target;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::lock_guard lock(replyMutex);
        reply.assign(reinterpret_cast<const char*>(data), size);
    }
    static tactivo::TaskControl task;  // never stops, shows nothing
    tactivo::HttpGetFile(task, ServerUrl(), Target(), false);
    return 0;
}

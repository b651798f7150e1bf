#pragma once

#include <atomic>
#include <filesystem>
#include <string>

#include "support/file_text.h"
#include "support/loopback_server.h"

namespace tactivo::test {

// The path of a request head's GET line, percent-decoded; empty when it is not a GET.
inline std::string RequestedPath(const std::string& head) {
    if (!head.starts_with("GET ")) return {};
    const std::size_t end = head.find(' ', 4);
    const std::string raw = head.substr(4, end == std::string::npos ? std::string::npos : end - 4);
    std::string path;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '%' && i + 2 < raw.size()) {
            path += static_cast<char>(std::stoi(raw.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            path += raw[i];
        }
    }
    return path;
}

// A loopback web server that serves the files below a folder, as any static web server
// would: 200 with the file's length, or 404. When `dropAfterBytes` is set, a file's answer
// still announces its full length but the connection closes after that many body bytes.
class StaticFileServer {
public:
    explicit StaticFileServer(std::filesystem::path root)
        : root_(std::move(root)),
          server_([this](int connection, const std::string& head) { Answer(connection, head); }) {}

    std::string BaseUrl() const { return server_.Url(""); }
    std::vector<std::string> Requests() const { return server_.Requests(); }
    // How many requests asked for this path (as sent, before decoding).
    int RequestsFor(const std::string& path) const {
        int count = 0;
        for (const std::string& head : Requests()) count += head.starts_with("GET " + path + " ");
        return count;
    }
    void DropAfterBytes(int bytes) { dropAfterBytes_ = bytes; }

private:
    void Answer(int connection, const std::string& head) {
        const std::string path = RequestedPath(head);
        const std::filesystem::path file = root_ / std::filesystem::path(path).relative_path();
        if (path.empty() || path.find("..") != std::string::npos ||
            !std::filesystem::is_regular_file(file)) {
            SendText(connection, "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n");
            return;
        }
        std::string body = ReadFileText(file);
        const std::string status =
            "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n";
        if (const int drop = dropAfterBytes_; drop >= 0) body.resize(std::min<std::size_t>(body.size(), drop));
        SendText(connection, status + body);
    }

    std::filesystem::path root_;
    std::atomic<int> dropAfterBytes_{-1};
    LoopbackServer server_;
};

}  // namespace tactivo::test

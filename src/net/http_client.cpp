#include "net/http_client.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

#include "base/ascii_case.h"
#include "net/download_file.h"
#include "net/read_line.h"
#include "net/socket.h"
#include "net/url.h"

namespace tactivo {

namespace {

constexpr std::int32_t kConnectTimeoutMs = 22000;
constexpr std::int32_t kRequestSendTimeoutMs = 27048;
constexpr std::int32_t kStatusLineTimeoutMs = 180000;
constexpr std::int32_t kRedirectHeaderTimeoutMs = 10000;
constexpr std::int32_t kHeaderTimeoutMs = 60000;
constexpr std::int32_t kBodyTimeoutMs = 60000;
constexpr std::size_t kBodyBlockBytes = 1028;
// What the progress of a body without an announced length is measured against.
constexpr double kUnannouncedLengthBytes = 4294967295.0;

constexpr std::string_view kContentLength = "Content-Length: ";  // exact case only
constexpr std::string_view kLocation = "Location:";  // any letter case

// "HTTP/1.x NNN ...": the number in characters 9 to 11; 0 when there is none.
int StatusCode(std::string_view line) {
    if (line.size() <= 9) return 0;
    const std::string_view digits = line.substr(9, 3);
    int code = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), code);
    return code;
}

// The Location value of a redirect answer, read from its header lines.
TaskResult ReadLocation(TaskControl& task, int socket, std::string& value) {
    std::string line;
    for (;;) {
        if (const TaskResult read = ReadLine(task, socket, kRedirectHeaderTimeoutMs, line,
                                            LineLimit::kWholeOrFail);
            read != TaskResult::kOk)
            return read;
        if (line.empty()) return TaskResult::kFailed;
        if (StartsWithIgnoringAsciiCase(line, kLocation)) break;
    }
    std::string_view rest = std::string_view(line).substr(kLocation.size());
    while (rest.starts_with(' ')) rest.remove_prefix(1);
    value = rest;
    return TaskResult::kOk;
}

// Reads the header lines up to the empty one; `length` is set by a Content-Length line.
TaskResult ReadHeaders(TaskControl& task, int socket, std::optional<std::uint64_t>& length) {
    std::string line;
    for (;;) {
        if (const TaskResult read = ReadLine(task, socket, kHeaderTimeoutMs, line); read != TaskResult::kOk)
            return read;
        if (line.empty()) return TaskResult::kOk;
        if (!line.starts_with(kContentLength)) continue;
        const std::string_view digits = std::string_view(line).substr(kContentLength.size());
        std::uint64_t value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error != std::errc() || end == digits.data()) return TaskResult::kFailed;
        length = value;
    }
}

// Receives the body into the file: `length` bytes, or everything up to the close.
TaskResult ReceiveBody(TaskControl& task, int socket, std::optional<std::uint64_t> length,
                      DownloadFile& file) {
    const double whole = length ? static_cast<double>(*length) : kUnannouncedLengthBytes;
    std::uint64_t remaining = length.value_or(UINT64_MAX);
    std::uint64_t arrived = 0;
    std::array<char, kBodyBlockBytes> block{};
    task.SetProgress(0.0);
    while (remaining > 0) {
        if (task.IsStopRequested()) return TaskResult::kCancelled;
        const std::size_t wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(remaining, block.size()));
        std::size_t received = 0;
        bool closed = false;
        const TaskResult result = ReceiveBlock(task, socket, std::span(block.data(), wanted),
                                              kBodyTimeoutMs, received, closed);
        // Only the peer's orderly close ends a body of no announced length; a reset or a
        // time-out means that part of it is missing.
        const bool closedAtEnd = result == TaskResult::kFailed && closed && !length;
        if (result != TaskResult::kOk && !closedAtEnd) return result;
        if (!file.Write(std::string_view(block.data(), received))) return TaskResult::kFailed;
        remaining -= received;
        arrived += received;
        task.SetProgress(std::min(1.0, static_cast<double>(arrived) / whole));
        if (closedAtEnd) break;
    }
    return TaskResult::kOk;
}

}  // namespace

TaskResult HttpGetFile(TaskControl& task, std::string_view url, const std::filesystem::path& targetFile,
                      bool followRedirect) {
    const auto parts = SplitUrl(url);
    if (!parts) return TaskResult::kFailed;
    UniqueFd socket;
    if (const TaskResult connected = HttpConnect(task, parts->host, kConnectTimeoutMs, socket);
        connected != TaskResult::kOk)
        return connected;

    const std::string request =
        "GET " + parts->path + " HTTP/1.0\r\nHost: " + parts->host + "\r\n\r\n";
    if (const TaskResult sent = SendWithTimeout(task, socket.Get(), request, kRequestSendTimeoutMs);
        sent != TaskResult::kOk)
        return sent;

    std::string status;
    if (const TaskResult read = ReadLine(task, socket.Get(), kStatusLineTimeoutMs, status);
        read != TaskResult::kOk)
        return read;
    if (!StartsWithIgnoringAsciiCase(status, "HTTP")) return TaskResult::kFailed;
    const int code = StatusCode(status);

    if (followRedirect && code >= 300 && code <= 399) {
        std::string location;
        if (const TaskResult read = ReadLocation(task, socket.Get(), location); read != TaskResult::kOk)
            return read;
        const auto redirected = ResolveRedirect(location, url);
        if (!redirected) return TaskResult::kFailed;
        socket.Reset();
        return HttpGetFile(task, *redirected, targetFile, false);
    }
    if (code < 200 || code > 299) return TaskResult::kFailed;

    DownloadFile file;
    if (!file.Open(targetFile)) return TaskResult::kFailed;
    std::optional<std::uint64_t> length;
    if (const TaskResult read = ReadHeaders(task, socket.Get(), length); read != TaskResult::kOk) return read;
    if (const TaskResult body = ReceiveBody(task, socket.Get(), length, file); body != TaskResult::kOk)
        return body;
    return file.Commit() ? TaskResult::kOk : TaskResult::kFailed;
}

}  // namespace tactivo

#include "net/http_client.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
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
// A request is one short line pair that a connected socket takes at once: this only ends a
// send to a server that stopped reading. The odd figure is the one the client always used.
constexpr std::int32_t kRequestSendTimeoutMs = 27048;
constexpr std::int32_t kStatusLineTimeoutMs = 180000;
constexpr std::int32_t kRedirectHeaderTimeoutMs = 10000;
constexpr std::int32_t kHeaderTimeoutMs = 60000;
constexpr std::int32_t kBodyTimeoutMs = 60000;
constexpr std::size_t kBodyBlockBytes = 1028;
// What the progress of a body without an announced length is measured against.
constexpr double kUnannouncedLengthBytes = 4294967295.0;

constexpr std::string_view kLocation = "Location:";  // any letter case

// "HTTP/1.x NNN[ reason]": exactly three digits after the version; 0 when they are not there.
int StatusCode(std::string_view line) {
    if (line.size() < 12 || line[8] != ' ') return 0;
    if (line.size() > 12 && line[12] != ' ') return 0;
    int code = 0;
    for (const char c : line.substr(9, 3)) {
        if (c < '0' || c > '9') return 0;
        code = code * 10 + (c - '0');
    }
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

std::string_view TrimmedValue(std::string_view value) {
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    return value;
}

// Reads the header lines up to the empty one. Names compare without letter case; `length` is
// set by Content-Length, and two that disagree fail. The request asks for neither, so a body
// sent in pieces or compressed is refused rather than kept as if it were the file.
TaskResult ReadHeaders(TaskControl& task, int socket, std::optional<std::uint64_t>& length) {
    std::string line;
    for (;;) {
        if (const TaskResult read = ReadLine(task, socket, kHeaderTimeoutMs, line);
            read != TaskResult::kOk)
            return read;
        if (line.empty()) return TaskResult::kOk;
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::string_view name = TrimmedValue(std::string_view(line).substr(0, colon));
        const std::string_view value = TrimmedValue(std::string_view(line).substr(colon + 1));
        if (EqualsIgnoringAsciiCase(name, "Transfer-Encoding")) return TaskResult::kFailed;
        if (EqualsIgnoringAsciiCase(name, "Content-Encoding") &&
            !EqualsIgnoringAsciiCase(value, "identity"))
            return TaskResult::kFailed;
        if (!EqualsIgnoringAsciiCase(name, "Content-Length")) continue;
        std::uint64_t bytes = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), bytes);
        if (error != std::errc() || end == value.data() || end != value.data() + value.size())
            return TaskResult::kFailed;
        if (length && *length != bytes) return TaskResult::kFailed;
        length = bytes;
    }
}

TaskResult TooLarge() {
    errno = EFBIG;
    return TaskResult::kFailed;
}

// Receives the body into the file: `length` bytes, or everything up to the close; a body
// longer than maxBytes fails as soon as that shows, announced or not.
TaskResult ReceiveBody(TaskControl& task, int socket, std::optional<std::uint64_t> length,
                       std::uint64_t maxBytes, DownloadFile& file) {
    if (length && *length > maxBytes) return TooLarge();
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
        remaining -= received;
        arrived += received;
        if (arrived > maxBytes) return TooLarge();
        if (!file.Write(std::string_view(block.data(), received))) return TaskResult::kFailed;
        task.SetProgress(std::min(1.0, static_cast<double>(arrived) / whole));
        if (closedAtEnd) break;
    }
    return TaskResult::kOk;
}

// The caller's task with a time limit for the whole fetch: past it, every poll asks to stop,
// so each wait ends within one poll step however slowly the bytes come.
class DeadlineTask : public TaskControl {
public:
    DeadlineTask(TaskControl& outer, std::int32_t deadlineMs)
        : outer_(outer), limited_(deadlineMs > 0),
          end_(std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs)) {}

    bool IsStopRequested() const override { return outer_.IsStopRequested() || Passed(); }
    void SetStatusText(const std::u16string& text, std::int32_t line) override {
        outer_.SetStatusText(text, line);
    }
    void SetProgress(double fraction) override { outer_.SetProgress(fraction); }

    bool Passed() const { return limited_ && std::chrono::steady_clock::now() >= end_; }

private:
    TaskControl& outer_;
    bool limited_;
    std::chrono::steady_clock::time_point end_;
};

TaskResult GetFile(TaskControl& task, std::string_view url, const std::filesystem::path& targetFile,
                   bool followRedirect, std::uint64_t maxBytes) {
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
    if (!StartsWithIgnoringAsciiCase(status, "HTTP/1.")) return TaskResult::kFailed;
    const int code = StatusCode(status);

    if (followRedirect && code >= 300 && code <= 399) {
        std::string location;
        if (const TaskResult read = ReadLocation(task, socket.Get(), location);
            read != TaskResult::kOk)
            return read;
        const auto redirected = ResolveRedirect(location, url);
        if (!redirected) return TaskResult::kFailed;
        socket.Reset();
        return GetFile(task, *redirected, targetFile, false, maxBytes);
    }
    // Only a plain 200 carries the file: 204 has no body, 206 part of one, and the others are
    // not what a GET of a file means.
    if (code != 200) return TaskResult::kFailed;

    DownloadFile file;
    if (!file.Open(targetFile)) return TaskResult::kFailed;
    std::optional<std::uint64_t> length;
    if (const TaskResult read = ReadHeaders(task, socket.Get(), length); read != TaskResult::kOk)
        return read;
    if (const TaskResult body = ReceiveBody(task, socket.Get(), length, maxBytes, file);
        body != TaskResult::kOk)
        return body;
    return file.Commit() ? TaskResult::kOk : TaskResult::kFailed;
}

}  // namespace

TaskResult HttpGetFile(TaskControl& task, std::string_view url,
                       const std::filesystem::path& targetFile, bool followRedirect,
                       const FetchLimits& limits) {
    DeadlineTask limited(task, limits.deadlineMs);
    const TaskResult result = GetFile(limited, url, targetFile, followRedirect, limits.maxBytes);
    // Stopped by the clock rather than by the caller: a failed fetch, not a cancelled one.
    if (result == TaskResult::kCancelled && limited.Passed()) return TaskResult::kFailed;
    return result;
}

}  // namespace tactivo

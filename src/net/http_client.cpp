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
NetResult ReadLocation(LThread& task, int socket, std::string& value) {
    std::string line;
    for (;;) {
        if (const NetResult read = ReadLine(task, socket, kRedirectHeaderTimeoutMs, line,
                                            LineLimit::kWholeOrFail);
            read != kNetOk)
            return read;
        if (line.empty()) return kNetFailed;
        if (StartsWithIgnoringAsciiCase(line, kLocation)) break;
    }
    std::string_view rest = std::string_view(line).substr(kLocation.size());
    while (rest.starts_with(' ')) rest.remove_prefix(1);
    value = rest;
    return kNetOk;
}

// Reads the header lines up to the empty one; `length` is set by a Content-Length line.
NetResult ReadHeaders(LThread& task, int socket, std::optional<std::uint64_t>& length) {
    std::string line;
    for (;;) {
        if (const NetResult read = ReadLine(task, socket, kHeaderTimeoutMs, line); read != kNetOk)
            return read;
        if (line.empty()) return kNetOk;
        if (!line.starts_with(kContentLength)) continue;
        const std::string_view digits = std::string_view(line).substr(kContentLength.size());
        std::uint64_t value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error != std::errc() || end == digits.data()) return kNetFailed;
        length = value;
    }
}

// Receives the body into the file: `length` bytes, or everything up to the close.
NetResult ReceiveBody(LThread& task, int socket, std::optional<std::uint64_t> length,
                      DownloadFile& file) {
    const double whole = length ? static_cast<double>(*length) : kUnannouncedLengthBytes;
    std::uint64_t remaining = length.value_or(UINT64_MAX);
    std::uint64_t arrived = 0;
    std::array<char, kBodyBlockBytes> block{};
    task.SetProgress(0.0);
    while (remaining > 0) {
        if (task.IsStopRequested()) return kNetCancelled;
        const std::size_t wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(remaining, block.size()));
        std::size_t received = 0;
        bool closed = false;
        const NetResult result = ReceiveBlock(task, socket, std::span(block.data(), wanted),
                                              kBodyTimeoutMs, received, closed);
        // Only the peer's orderly close ends a body of no announced length; a reset or a
        // time-out means that part of it is missing.
        const bool closedAtEnd = result == kNetFailed && closed && !length;
        if (result != kNetOk && !closedAtEnd) return result;
        if (!file.Write(std::string_view(block.data(), received))) return kNetFailed;
        remaining -= received;
        arrived += received;
        task.SetProgress(std::min(1.0, static_cast<double>(arrived) / whole));
        if (closedAtEnd) break;
    }
    return kNetOk;
}

}  // namespace

NetResult HttpGetFile(LThread& task, std::string_view url, const std::filesystem::path& targetFile,
                      bool followRedirect) {
    const auto parts = SplitUrl(url);
    if (!parts) return kNetFailed;
    UniqueFd socket;
    if (const NetResult connected = HttpConnect(task, parts->host, kConnectTimeoutMs, socket);
        connected != kNetOk)
        return connected;

    const std::string request =
        "GET " + parts->path + " HTTP/1.0\r\nHost: " + parts->host + "\r\n\r\n";
    if (const NetResult sent = SendWithTimeout(task, socket.Get(), request, kRequestSendTimeoutMs);
        sent != kNetOk)
        return sent;

    std::string status;
    if (const NetResult read = ReadLine(task, socket.Get(), kStatusLineTimeoutMs, status);
        read != kNetOk)
        return read;
    if (!StartsWithIgnoringAsciiCase(status, "HTTP")) return kNetFailed;
    const int code = StatusCode(status);

    if (followRedirect && code >= 300 && code <= 399) {
        std::string location;
        if (const NetResult read = ReadLocation(task, socket.Get(), location); read != kNetOk)
            return read;
        const auto redirected = ResolveRedirect(location, url);
        if (!redirected) return kNetFailed;
        socket.Reset();
        return HttpGetFile(task, *redirected, targetFile, false);
    }
    if (code < 200 || code > 299) return kNetFailed;

    DownloadFile file;
    if (!file.Open(targetFile)) return kNetFailed;
    std::optional<std::uint64_t> length;
    if (const NetResult read = ReadHeaders(task, socket.Get(), length); read != kNetOk) return read;
    if (const NetResult body = ReceiveBody(task, socket.Get(), length, file); body != kNetOk)
        return body;
    return file.Commit() ? kNetOk : kNetFailed;
}

}  // namespace tactivo

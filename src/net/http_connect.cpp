/*
 * Opens a TCP connection for an HTTP request, first straight to the host and, if that fails,
 * through the system proxy. Both routes use the same resolve-then-connect helper; the proxy route
 * then sends a CONNECT request and reads the proxy's answer up to its blank line. After that the
 * socket carries the tunnelled bytes, so the caller uses it as it would a direct connection.
 * Cancellation ends the sequence at whichever step notices it.
 */
#include <charconv>
#include <string>

#include "net/http_client.h"
#include "net/proxy_setting.h"
#include "net/read_line.h"
#include "net/socket.h"

namespace tactivo {

namespace {

constexpr std::int32_t kTunnelSendTimeoutMs = 15260;
constexpr std::int32_t kTunnelStatusTimeoutMs = 15000;
constexpr std::int32_t kTunnelHeaderTimeoutMs = 10000;

TaskResult ConnectTo(TaskControl& task, std::string_view host, std::int32_t timeoutMs,
                    UniqueFd& socket) {
    ResolvedHost resolved;
    if (const TaskResult result = ResolveHost(task, host, resolved); result != TaskResult::kOk)
        return result;
    return ConnectWithTimeout(task, resolved, timeoutMs, socket);
}

// The code after "HTTP/1.x " in a proxy's status line; 0 when there is none.
int TunnelStatusCode(std::string_view line) {
    // For "HTTP/1.0 200 OK" the match is at 0, and skipping 8 characters (the 7 matched plus the
    // minor version digit) leaves " 200 OK", which yields 200.
    const auto version = line.find("HTTP/1.");
    if (version == std::string_view::npos || version + 8 > line.size()) return 0;
    std::string_view digits = line.substr(version + 8);
    while (digits.starts_with(' ')) digits.remove_prefix(1);
    int code = 0;
    // On text that is no number from_chars leaves code at 0, which the caller's 2xx check refuses.
    std::from_chars(digits.data(), digits.data() + digits.size(), code);
    return code;
}

TaskResult OpenTunnel(TaskControl& task, int proxy, std::string_view host) {
    // The tunnel goes to the host and port that were asked for.
    std::string target(host);
    if (target.find(':') == std::string::npos) target += ":80";
    const std::string request = "CONNECT " + target + " HTTP/1.0\r\n\r\n";
    if (const TaskResult sent = SendWithTimeout(task, proxy, request, kTunnelSendTimeoutMs);
        sent != TaskResult::kOk)
        return sent;
    std::string line;
    if (const TaskResult read =
            ReadLine(task, proxy, kTunnelStatusTimeoutMs, line, LineLimit::kWholeOrFail);
        read != TaskResult::kOk)
        return read;
    const int code = TunnelStatusCode(line);
    if (code < 200 || code > 299) return TaskResult::kFailed;
    // The proxy's headers must be read up to the blank line, or they would be taken for the start
    // of the target's answer.
    do {
        if (const TaskResult read = ReadLine(task, proxy, kTunnelHeaderTimeoutMs, line);
            read != TaskResult::kOk)
            return read;
    } while (!line.empty());
    return TaskResult::kOk;
}

}  // namespace

TaskResult HttpConnect(TaskControl& task, std::string_view host, std::int32_t timeoutMs,
                      UniqueFd& socket) {
    const TaskResult direct = ConnectTo(task, host, timeoutMs, socket);
    // Only a failure leads on to the proxy; a cancelled task must not start a second connection.
    if (direct != TaskResult::kFailed) return direct;
    const auto proxy = SystemProxy();
    if (!proxy) return TaskResult::kFailed;
    const std::string proxyHost = proxy->host + ":" + std::to_string(proxy->port);
    if (const TaskResult reached = ConnectTo(task, proxyHost, timeoutMs, socket);
        reached != TaskResult::kOk)
        return reached;
    const TaskResult tunnel = OpenTunnel(task, socket.Get(), host);
    // The connection to the proxy itself is still open here, so it is closed rather than handed
    // out as if it reached the host.
    if (tunnel != TaskResult::kOk) socket.Reset();
    return tunnel;
}

}  // namespace tactivo

#pragma once

#include <netinet/in.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/text_limits.h"
#include "base/task_control.h"
#include "net/task_result.h"
#include "base/unique_fd.h"

namespace tactivo {

// The socket layer under the HTTP client: TCP over IPv4, non-blocking sockets and poll. Every
// wait runs in steps of kNetWaitStepMs and asks the task whether to stop between steps.

inline constexpr std::int32_t kNetWaitStepMs = 200;
inline constexpr std::size_t kMaxHostChars = kMaxTextChars;
inline constexpr std::size_t kMaxResolvedAddresses = 4;
inline constexpr int kSendBufferBytes = 262144;
inline constexpr int kReceiveBufferBytes = 524288;

struct ResolvedHost {
    std::uint16_t port = 80;
    std::vector<in_addr> addresses;  // at most kMaxResolvedAddresses
};

// A port number 1..65535 in decimal, nothing else around it.
bool ParsePort(std::string_view text, std::uint16_t& port);

// "name[:port]" to addresses: a dotted IPv4 literal directly, anything else by the system's
// name lookup, which a stop request abandons.
TaskResult ResolveHost(TaskControl& task, std::string_view host, ResolvedHost& resolved);

// Tries each address in turn until one connects within timeoutMs (each address gets the whole
// time) or the task asks to stop.
TaskResult ConnectWithTimeout(TaskControl& task, const ResolvedHost& host, std::int32_t timeoutMs,
                             UniqueFd& socket);

// Sends every byte; fails when the peer takes nothing for timeoutMs.
TaskResult SendWithTimeout(TaskControl& task, int socket, std::string_view data,
                          std::int32_t timeoutMs);

// Waits until the socket has data, has been closed by the peer or has failed.
TaskResult WaitUntilReadable(TaskControl& task, int socket, std::int32_t timeoutMs);

// Looks at up to buffer.size() waiting bytes without consuming them; 0 once the peer closed,
// -1 on an error or when nothing is waiting.
std::ptrdiff_t PeekSocket(int socket, std::span<char> buffer);

// Receives exactly block.size() bytes, each wait limited to timeoutMs. On TaskResult::kFailed,
// `received` counts what did arrive and `closed` tells an orderly close by the peer from an
// error or a time-out.
TaskResult ReceiveBlock(TaskControl& task, int socket, std::span<char> block, std::int32_t timeoutMs,
                       std::size_t& received, bool& closed);

}  // namespace tactivo

#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "base/task_control.h"
#include "net/task_result.h"
#include "base/unique_fd.h"

namespace tactivo {

// Bounds of one fetch beyond the time-out of each wait.
struct FetchLimits {
    std::uint64_t maxBytes = UINT64_MAX;  // a longer body fails while it arrives
    std::int32_t deadlineMs = 0;          // for the whole fetch, a redirect included; 0: none
};

// A small HTTP/1.0 client for cancellable downloads: one request per connection, directly or,
// when the direct connection fails, through the system's HTTP proxy by a CONNECT tunnel.
// Every wait polls task.IsStopRequested() at least every 200 ms; the body's arrival is
// reported through task.SetProgress(0..1). Both calls block the calling thread.

// Fetches `url` (already percent-encoded, "scheme://host[:port]/path") into `targetFile`.
// The body lands in a temporary file beside the target that replaces it only on success, so a
// failed, cancelled or killed download never leaves a partial file under the target's name.
// With followRedirect, one 3xx answer with a Location is followed; without it any 3xx fails.
// Only a 200 answer is taken, and only with its body as it is (no Transfer-Encoding, no
// Content-Encoding); `limits` bound the body's size and the whole fetch's time, either one
// failing the fetch (a body too large with errno EFBIG, as a file too large would).
TaskResult HttpGetFile(TaskControl& task, std::string_view url,
                       const std::filesystem::path& targetFile, bool followRedirect,
                       const FetchLimits& limits = {});

// Opens a connection to "host[:port]" (port 80 unless given), falling back to a tunnel through
// the system proxy when the direct connection fails. On TaskResult::kOk `socket` carries the connection.
TaskResult HttpConnect(TaskControl& task, std::string_view host, std::int32_t timeoutMs,
                      UniqueFd& socket);

}  // namespace tactivo

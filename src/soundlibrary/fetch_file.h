#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "net/http_client.h"
#include "net/task_result.h"

namespace tactivo {

class TaskControl;


enum class UrlScheme { kHttp, kFile };

// Why a fetch failed, where that is known and worth telling.
enum class FetchFailure : std::uint8_t {
    kNone,          // no reason known: the server, the connection, the file
    kNoSuchFolder,  // a file:// source whose folder is not there
    kRefused,       // over the size limit, or not what it should be
    kDiskFull,      // the cache's disk is full
    kCannotWrite,   // the cache folder cannot take the file
};

// The scheme of an "http://" or "file://" URL (either letter case); nothing for any other.
std::optional<UrlScheme> LibraryUrlScheme(std::u16string_view url);

// The local path a "file://" URL names ("file:///srv/lib" and "file://localhost/srv/lib" give
// "/srv/lib"): the text itself, no percent-decoding. Nothing unless it is absolute.
std::optional<std::filesystem::path> FileUrlPath(std::u16string_view url);

// Fetches url into target. "http://" goes to the HTTP client, percent-encoded and without
// following redirects; "file://" copies the local file, so a library can be a folder on disk.
// Both poll task.IsStopRequested and report task.SetProgress; any other scheme fails.
// The target is replaced only by a complete file: a cancelled or failed fetch leaves
// nothing new behind. Blocks the calling thread; call it from a worker thread whose task
// context the user can cancel.
// `limits` bound the size (both schemes) and the time (http); `failure`, when given, gets the
// reason of a failure.
TaskResult FetchFile(TaskControl& task, std::u16string_view url,
                     const std::filesystem::path& target, const FetchLimits& limits = {},
                     FetchFailure* failure = nullptr);

// Whether FetchFile can fetch the URL at all: a known scheme, and for http an address that
// fits the client's limit once encoded.
bool IsFetchableUrl(std::u16string_view url);

}  // namespace tactivo

#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "net/task_result.h"

namespace tactivo {

class TaskControl;


enum class UrlScheme { kHttp, kFile };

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
TaskResult FetchFile(TaskControl& task, std::u16string_view url, const std::filesystem::path& target);

}  // namespace tactivo

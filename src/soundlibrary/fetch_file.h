#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace tactivo {

class LThread;

// Result codes of the fetch and of the library steps built on it.
inline constexpr int kFetchOk = 0;
inline constexpr int kFetchCancelled = 1;
inline constexpr int kFetchFailed = 2;

enum class UrlScheme { kHttp, kFile };

// The scheme of an "http://" or "file://" URL (either letter case); nothing for any other.
std::optional<UrlScheme> LibraryUrlScheme(std::u16string_view url);

// The local path a "file://" URL names ("file:///srv/lib" and "file://localhost/srv/lib" give
// "/srv/lib"): the text itself, no percent-decoding. Nothing unless it is absolute.
std::optional<std::filesystem::path> FileUrlPath(std::u16string_view url);

// Fetches url into target. "http://" goes to the HTTP client, percent-encoded and without
// following redirects; "file://" copies the local file, so a library can be a folder on disk.
// Both poll task.IsStopRequested and report task.SetProgress; any other scheme fails.
// The target is replaced only by a complete file: a cancelled (1) or failed (2) fetch leaves
// nothing new behind. Blocks the calling thread; call it from a worker thread whose task
// context the user can cancel.
int FetchFile(LThread& task, std::u16string_view url, const std::filesystem::path& target);

}  // namespace tactivo

/*
 * Brings a file named by an http or file URL to a target path. FetchFile chooses by scheme between
 * the HTTP client and a local copy; both fill the temporary side of the same ReplacingFile, and
 * FetchFile commits it after a kOk result. The reason for a failure is collected on the way,
 * partly from errno, so nothing that may change errno should come between a failing call and the
 * test of it.
 */
#include "soundlibrary/fetch_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "base/ascii_case.h"
#include "base/replacing_file.h"
#include "base/task_control.h"
#include "net/http_client.h"
#include "base/text_encoding.h"
#include "base/unique_fd.h"
#include "soundlibrary/encode_url.h"

namespace tactivo {

namespace fs = std::filesystem;

namespace {

constexpr std::u16string_view kHttpScheme = u"http://";
constexpr std::u16string_view kFileScheme = u"file://";
constexpr std::u16string_view kLocalHost = u"localhost";
// Bytes copied between two looks at the task.
constexpr std::size_t kCopyBlockBytes = 65536;

TaskResult CopyLocalFile(TaskControl& task, const fs::path& source, ReplacingFile& target,
                         std::uint64_t maxBytes, FetchFailure& failure) {
    const UniqueFd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (!in) {
        std::error_code error;
        // The folder is looked at after the open has failed, to tell a missing folder from other
        // troubles, whose reason stays kNone. With the error_code form a failed lookup counts as
        // no folder instead of throwing.
        if (!fs::is_directory(source.parent_path(), error)) failure = FetchFailure::kNoSuchFolder;
        return TaskResult::kFailed;
    }
    // Asking the open descriptor, not the path, makes type and size those of the file being read,
    // even if the name is given to another file meanwhile.
    if (::fstat(in.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return TaskResult::kFailed;
    // Tested before the target is opened, so a source known to be too large costs no writing.
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        failure = FetchFailure::kRefused;
        return TaskResult::kFailed;
    }
    if (!target.Open()) return TaskResult::kFailed;
    const double total = static_cast<double>(info.st_size);
    double copied = 0;
    std::vector<char> block(kCopyBlockBytes);
    task.SetProgress(0);
    while (true) {
        if (task.IsStopRequested()) return TaskResult::kCancelled;
        const ssize_t got = ::read(in.Get(), block.data(), block.size());
        // An interrupted read goes back to the top of the loop, where a stop request is seen
        // before reading again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return TaskResult::kFailed;
        if (got == 0) break;
        copied += static_cast<double>(got);
        // A file that grows while it is copied is held to the same limit.
        if (copied > static_cast<double>(maxBytes)) {
            failure = FetchFailure::kRefused;
            return TaskResult::kFailed;
        }
        if (!target.Write(std::string_view(block.data(), static_cast<std::size_t>(got)))) {
            if (errno == ENOSPC) failure = FetchFailure::kDiskFull;
            return TaskResult::kFailed;
        }
        // A size of 0 would divide by zero; such a file gets its progress from the final call
        // below.
        if (total > 0) task.SetProgress(copied / total);
    }
    task.SetProgress(1);
    return TaskResult::kOk;
}

TaskResult HttpFetch(TaskControl& task, std::u16string_view url, ReplacingFile& target,
                     const FetchLimits& limits, FetchFailure& failure) {
    // This also ensures that the unlimited encoding used below is no longer than
    // kEncodedUrlMaxBytes.
    if (!IsFetchableUrl(url)) return TaskResult::kFailed;
    // The client replaces its own target only when complete; the temporary name keeps even
    // that from the cache until this fetch has committed it.
    if (!target.Open()) return TaskResult::kFailed;
    // Cleared so that an ENOSPC or EFBIG left by earlier work is not taken for the reason of this
    // fetch.
    errno = 0;
    const TaskResult result =
        HttpGetFile(task, EncodeUrlUnlimited(url), target.TemporaryPath(), false, limits);
    // The client tells no reasons; a write that failed last leaves its own.
    if (result == TaskResult::kFailed && errno == ENOSPC) failure = FetchFailure::kDiskFull;
    if (result == TaskResult::kFailed && errno == EFBIG) failure = FetchFailure::kRefused;
    return result;
}

}  // namespace

std::optional<UrlScheme> LibraryUrlScheme(std::u16string_view url) {
    if (StartsWithIgnoringAsciiCase(url, kHttpScheme)) return UrlScheme::kHttp;
    if (StartsWithIgnoringAsciiCase(url, kFileScheme)) return UrlScheme::kFile;
    return std::nullopt;
}

std::optional<fs::path> FileUrlPath(std::u16string_view url) {
    if (!StartsWithIgnoringAsciiCase(url, kFileScheme)) return std::nullopt;
    std::u16string_view rest = url.substr(kFileScheme.size());
    if (StartsWithIgnoringAsciiCase(rest, kLocalHost)) rest.remove_prefix(kLocalHost.size());
    if (rest.empty() || rest.front() != u'/') return std::nullopt;
    return PathFromUtf16(rest);
}

bool IsFetchableUrl(std::u16string_view url) {
    const std::optional<UrlScheme> scheme = LibraryUrlScheme(url);
    if (!scheme) return false;
    // A cut address would name another file: refuse it rather than fetch the wrong one.
    return *scheme != UrlScheme::kHttp || EncodeUrlUnlimited(url).size() <= kEncodedUrlMaxBytes;
}

TaskResult FetchFile(TaskControl& task, std::u16string_view url, const fs::path& target,
                     const FetchLimits& limits, FetchFailure* failure) {
    FetchFailure reason = FetchFailure::kNone;
    TaskResult result = TaskResult::kFailed;
    const std::optional<UrlScheme> scheme = LibraryUrlScheme(url);
    ReplacingFile file(target);
    if (scheme == UrlScheme::kHttp) {
        result = HttpFetch(task, url, file, limits, reason);
    } else if (const std::optional<fs::path> source = FileUrlPath(url)) {
        result = CopyLocalFile(task, *source, file, limits.maxBytes, reason);
    }
    // Commit is reached only after kOk, and its own failure turns the result into kFailed.
    if (result == TaskResult::kOk && !file.Commit()) {
        if (errno == ENOSPC) reason = FetchFailure::kDiskFull;
        result = TaskResult::kFailed;
    }
    // A reason goes out with kFailed alone; success and cancellation report kNone, overwriting
    // whatever the caller's variable held.
    if (failure != nullptr) *failure = result == TaskResult::kFailed ? reason : FetchFailure::kNone;
    return result;
}

}  // namespace tactivo

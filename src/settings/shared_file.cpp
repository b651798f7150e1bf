#include "settings/shared_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "settings/settings_warning.h"

namespace tactivo {

namespace {

enum class Attempt { kDone, kConflict, kFailed };

// How often a waiting copy looks again during one of the waits.
constexpr std::int32_t kSharingPollMs = 10;

// Tries until done or failed, waiting out sharing conflicts within the budget. errno holds the
// last failure.
template <typename AttemptFn>
bool RetryWhileShared(std::int32_t budgetMs, AttemptFn attempt) {
    const std::vector<std::int32_t> waits = SharingRetryWaitsMs(budgetMs);
    Attempt result = attempt();
    for (std::size_t k = 0; result == Attempt::kConflict && k < waits.size(); ++k) {
        // A lock let go during a wait is taken at once: with several copies saving in turn, one
        // that only looked at the end of each doubling wait would rarely find it free.
        for (std::int32_t waited = 0; result == Attempt::kConflict && waited < waits[k];
             waited += kSharingPollMs) {
            std::this_thread::sleep_for(
                std::chrono::milliseconds(std::min(kSharingPollMs, waits[k] - waited)));
            result = attempt();
        }
    }
    if (result == Attempt::kConflict) errno = EWOULDBLOCK;
    return result == Attempt::kDone;
}

// Takes the lock without blocking; a refusal is a conflict.
Attempt Lock(int fd, int operation) {
    if (::flock(fd, operation | LOCK_NB) == 0) return Attempt::kDone;
    return (errno == EWOULDBLOCK || errno == EINTR) ? Attempt::kConflict : Attempt::kFailed;
}

// Whether the path still names the file behind fd: another copy may have deleted or replaced it
// while this one waited for the lock.
bool StillNamed(int fd, const std::filesystem::path& path) {
    struct stat opened {
    }, named{};
    return ::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// A FIFO or a device in place of a record would block or never end; such a file is refused.
bool IsRegularFile(int fd, const std::filesystem::path& path) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    if (S_ISREG(st.st_mode)) return true;
    WarnOnce(path, "not regular",
             "the settings file " + path.string() + " is not a regular file; ignoring it");
    errno = EINVAL;
    return false;
}

// Opens and locks the file that the path names once the lock is held.
Attempt OpenAndLock(const std::filesystem::path& path, int flags, int operation, UniqueFd& out) {
    for (;;) {
        // Without blocking, so that opening a FIFO returns at once.
        UniqueFd fd(::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666));
        if (!fd) return Attempt::kFailed;
        if (!IsRegularFile(fd.Get(), path)) return Attempt::kFailed;
        const Attempt locked = Lock(fd.Get(), operation);
        if (locked != Attempt::kDone) {
            const int error = errno;
            fd.Reset();
            errno = error;
            return locked;
        }
        if (StillNamed(fd.Get(), path)) {
            out = std::move(fd);
            return Attempt::kDone;
        }
    }
}

}  // namespace

std::vector<std::int32_t> SharingRetryWaitsMs(std::int32_t budgetMs) {
    std::vector<std::int32_t> waits;
    std::int64_t remaining = budgetMs;
    for (std::int64_t wait = (std::int64_t{budgetMs} + 127) / 128; wait > 0 && wait < remaining;
         wait *= 2) {
        waits.push_back(static_cast<std::int32_t>(wait));
        remaining -= wait;
    }
    return waits;
}

UniqueFd OpenSharedFile(const std::filesystem::path& path, SharedOpen mode, std::int32_t budgetMs) {
    const int flags = mode == SharedOpen::kLoad   ? O_RDONLY
                      : mode == SharedOpen::kSave ? O_RDWR | O_CREAT
                                                  : O_RDWR;
    const int operation = mode == SharedOpen::kLoad ? LOCK_SH : LOCK_EX;
    UniqueFd fd;
    RetryWhileShared(budgetMs, [&] { return OpenAndLock(path, flags, operation, fd); });
    return fd;
}

UniqueFd CreateSharedFile(const std::filesystem::path& path, std::int32_t budgetMs) {
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NONBLOCK, 0666));
    if (!fd) return fd;
    // Only a reader that found the new file this very moment can hold it.
    if (!RetryWhileShared(budgetMs, [&] { return Lock(fd.Get(), LOCK_EX); })) {
        const int error = errno;
        fd.Reset();
        ::unlink(path.c_str());
        errno = error;
    }
    return fd;
}

bool DeleteSharedFile(const std::filesystem::path& path, std::int32_t budgetMs) {
    UniqueFd fd;
    if (!RetryWhileShared(budgetMs, [&] { return OpenAndLock(path, O_RDONLY, LOCK_EX, fd); })) {
        return false;
    }
    return ::unlink(path.c_str()) == 0;
}

}  // namespace tactivo

/*
 * Takes an exclusive flock without blocking and polls for it until the budget runs out. The
 * descriptor moves into fd_ only after flock succeeds, so fd_ alone tells IsHeld, Acquire and
 * Release whether the lock is held; on failure it closes with the local.
 */
#include "app/startup_lock.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace tactivo {

std::string StartupLock::DefaultPath() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0')
        return (std::filesystem::path(runtime) / "TactivoStarting.lock").string();
    std::error_code ignored;
    const auto temp = std::filesystem::temp_directory_path(ignored);
    return (temp / ("TactivoStarting-" + std::to_string(getuid()) + ".lock")).string();
}

StartupLock::StartupLock(std::string path, Sleep sleep)
    : path_(std::move(path)), sleep_(std::move(sleep)) {
    if (!sleep_) sleep_ = [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); };
}

StartupLock::~StartupLock() { Release(); }

bool StartupLock::Acquire(std::chrono::milliseconds budget) {
    if (IsHeld()) return true;
    UniqueFd fd(open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!fd) return false;
    for (;;) {
        if (flock(fd.Get(), LOCK_EX | LOCK_NB) == 0) {
            fd_ = std::move(fd);
            return true;
        }
        const bool busy = errno == EWOULDBLOCK || errno == EINTR;
        // The wait ends while a last step is left, so no sleep goes without an attempt after it:
        // 120 ms gives three attempts (120, 70, 20 left), 50 ms or less just one.
        if (!busy || budget <= kRetryStep) break;
        sleep_(kRetryStep);
        budget -= kRetryStep;
    }
    return false;
}

void StartupLock::Release() {
    if (!IsHeld()) return;
    flock(fd_.Get(), LOCK_UN);
    fd_.Reset();
}

}  // namespace tactivo

#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "base/unique_fd.h"

namespace tactivo {

// Serialises the start-up of the program's copies, so that two starts at once cannot both miss
// the running copy. An flock on a lock file; held from before the instance check until the main
// window is placed, or until the start hands over to the running copy.
//
// States: free -> held (Acquire) -> free (Release or destruction). Failing to acquire is not
// fatal: the start goes on without the lock. UI thread only.
class StartupLock {
public:
    using Sleep = std::function<void(std::chrono::milliseconds)>;

    static constexpr std::chrono::milliseconds kBudget{20000};
    static constexpr std::chrono::milliseconds kRetryStep{50};

    // "TactivoStarting.lock" in $XDG_RUNTIME_DIR, else in the temporary folder with the user id
    // in its name.
    static std::string DefaultPath();

    explicit StartupLock(std::string path = DefaultPath(), Sleep sleep = {});
    ~StartupLock();
    StartupLock(const StartupLock&) = delete;
    StartupLock& operator=(const StartupLock&) = delete;

    // Waits for the lock, retrying every 50 ms while the budget lasts. True once held.
    bool Acquire(std::chrono::milliseconds budget = kBudget);
    void Release();
    bool IsHeld() const { return static_cast<bool>(fd_); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    Sleep sleep_;
    UniqueFd fd_;  // open and locked while held
};

}  // namespace tactivo

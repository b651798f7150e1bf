#include "settings/record_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <system_error>

namespace tactivo {

bool RecordFolderLock::Lock(const std::filesystem::path& folder) {
    Unlock();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The folder itself carries the lock, so no file is added to it.
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd) return false;
    while (::flock(fd.Get(), LOCK_EX) != 0) {
        if (errno != EINTR) return false;
    }
    fd_ = std::move(fd);
    return true;
}

}  // namespace tactivo

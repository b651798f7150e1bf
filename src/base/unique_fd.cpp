/*
 * Wraps POSIX descriptor and rename calls so that callers see one result instead of partial
 * transfers, interrupted calls and file system differences.
 */
#include "base/unique_fd.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace tactivo {

void UniqueFd::Reset() {
    if (fd_ >= 0) ::close(fd_);
    // Back to -1, so that a second Reset or the destructor closes nothing.
    fd_ = -1;
}

bool ReadToEnd(int fd, std::string& out) {
    out.clear();
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A short write leaves a rest: of 10 bytes with 4 taken, 6 go round again.
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool MoveFileNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // Only these two errors lead on to the link; an existing target (EEXIST) ends here.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without the flag: a hard link refuses an existing target just the same.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

}  // namespace tactivo

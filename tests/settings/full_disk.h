#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include "settings/file_replacement.h"

namespace tactivo::test {

// For the life of the object every settings file write behaves as on a full disk: the first
// bytesLeft bytes go through, then writes fail with ENOSPC.
class ScopedFullDisk {
public:
    explicit ScopedFullDisk(std::size_t bytesLeft = 0) {
        bytesLeft_ = bytesLeft;
        previous_ = SetFileWriteFunction(&WriteUntilFull);
    }
    ~ScopedFullDisk() { SetFileWriteFunction(previous_); }
    ScopedFullDisk(const ScopedFullDisk&) = delete;
    ScopedFullDisk& operator=(const ScopedFullDisk&) = delete;

private:
    static ssize_t WriteUntilFull(int fd, const void* data, std::size_t size) {
        if (bytesLeft_ == 0) {
            errno = ENOSPC;
            return -1;
        }
        const std::size_t n = size < bytesLeft_ ? size : bytesLeft_;
        const ssize_t written = ::write(fd, data, n);
        if (written > 0) bytesLeft_ -= static_cast<std::size_t>(written);
        return written;
    }

    static inline std::size_t bytesLeft_ = 0;
    FileWriteFunction previous_;
};

}  // namespace tactivo::test

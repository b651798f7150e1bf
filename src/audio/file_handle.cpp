#include "audio/file_handle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "base/text_encoding.h"

namespace tactivo {

FileHandle FileHandle::OpenForReading(const std::u16string& path) {
    // A NUL would cut the name short at the file system; a surrogate that stands for no byte
    // names no file.
    std::string bytes;
    if (path.empty() || path.find(u'\0') != std::u16string::npos || !BytesFromUtf16(path, bytes)) {
        return FileHandle();
    }
    // Non-blocking only for the open itself, so a FIFO cannot hang the caller.
    UniqueFd fd(::open(bytes.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd) return FileHandle();
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return FileHandle();
    int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags >= 0) ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);
    return FileHandle(std::move(fd));
}

std::size_t FileHandle::Read(void* buffer, std::size_t bytes) {
    std::size_t got = ReadAt(offset_, buffer, bytes);
    offset_ += static_cast<std::int64_t>(got);
    return got;
}

std::size_t FileHandle::ReadAt(std::int64_t offset, void* buffer, std::size_t bytes) const {
    if (!fd_ || offset < 0) return 0;
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < bytes) {
        ssize_t n = ::pread(fd_.Get(), out + done, bytes - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

std::int64_t FileHandle::Size() const {
    struct stat info {};
    if (!fd_ || ::fstat(fd_.Get(), &info) != 0) return 0;
    return static_cast<std::int64_t>(info.st_size);
}

}  // namespace tactivo

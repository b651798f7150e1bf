#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/unique_fd.h"

namespace tactivo {

// A file opened read-only from a UTF-16 path (reaching the file system as the bytes that
// BytesFromUtf16 gives back). The handle
// keeps its own byte offset; reads never allocate. Moving hands the open file over.
class FileHandle {
public:
    FileHandle() = default;
    FileHandle(FileHandle&& other) noexcept = default;
    FileHandle& operator=(FileHandle&& other) noexcept = default;

    // An existing regular file only; a closed handle when that fails.
    static FileHandle OpenForReading(const std::u16string& path);

    bool IsOpen() const { return static_cast<bool>(fd_); }

    // Reads up to `bytes` at the offset and moves past what was read; returns that count
    // (short at the end of the file, 0 on an error).
    std::size_t Read(void* buffer, std::size_t bytes);
    // Reads at `offset` without moving the handle's own offset.
    std::size_t ReadAt(std::int64_t offset, void* buffer, std::size_t bytes) const;

    void SeekTo(std::int64_t offset) { offset_ = offset < 0 ? 0 : offset; }
    void Skip(std::int64_t bytes) { SeekTo(offset_ + bytes); }
    std::int64_t Offset() const { return offset_; }
    // Asked of the file system at each call, so a file that grows is seen growing.
    std::int64_t Size() const;

private:
    explicit FileHandle(UniqueFd fd) : fd_(std::move(fd)) {}

    UniqueFd fd_;
    std::int64_t offset_ = 0;  // bytes from the start of the file
};

}  // namespace tactivo

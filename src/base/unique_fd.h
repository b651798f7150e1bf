#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

namespace tactivo {

// Owns a POSIX file descriptor; closing it also releases any flock held through it.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            Reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }

    int Get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    void Reset();
    // Gives up ownership: the caller closes the descriptor (to see close's own result).
    int Release() { return std::exchange(fd_, -1); }

private:
    int fd_ = -1;
};

// Reads from the current position to the end; false on a read error.
bool ReadToEnd(int fd, std::string& out);
// Writes every byte at the current position; false on a write error.
bool WriteAll(int fd, std::string_view data);

// Moves a file without ever replacing one already at the target; false if the target exists.
bool MoveFileNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace tactivo

#include "base/replacing_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <system_error>

namespace tactivo {

namespace fs = std::filesystem;

namespace {

// The longest file name, in bytes, that Linux file systems take.
constexpr std::size_t kMaxFileNameBytes = 255;

fs::path TemporaryName(const fs::path& target) {
    static std::atomic<unsigned> counter{0};
    const std::string suffix =
        ".part-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    // A target whose name nearly fills the limit gets a shorter one: the process id and the
    // counter keep it unique, the dot keeps it hidden.
    std::string stem = target.filename().string();
    const std::size_t room = kMaxFileNameBytes - 1 - suffix.size();
    if (stem.size() > room) {
        stem.resize(room);
        // Never end in part of a UTF-8 character.
        while (!stem.empty() && (static_cast<unsigned char>(stem.back()) & 0xC0) == 0x80) stem.pop_back();
        if (!stem.empty() && static_cast<unsigned char>(stem.back()) >= 0xC0) stem.pop_back();
    }
    return target.parent_path() / ("." + stem + suffix);
}

}  // namespace

ReplacingFile::ReplacingFile(fs::path target)
    : target_(std::move(target)), temporary_(TemporaryName(target_)) {}

ReplacingFile::~ReplacingFile() {
    if (!committed_) Discard();
}

bool ReplacingFile::Open() {
    Close();
    fd_ = ::open(temporary_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    return fd_ >= 0;
}

void ReplacingFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool ReplacingFile::Commit() {
    bool written = true;
    if (fd_ >= 0) {
        written = ::fsync(fd_) == 0;
        written = ::close(fd_) == 0 && written;
        fd_ = -1;
    }
    if (!written || std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        Discard();
        return false;
    }
    committed_ = true;
    return true;
}

void ReplacingFile::Discard() {
    Close();
    std::error_code error;
    fs::remove(temporary_, error);
}

}  // namespace tactivo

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

fs::path TemporaryName(const fs::path& target) {
    static std::atomic<unsigned> counter{0};
    const std::string name = "." + target.filename().string() + ".part-" +
                             std::to_string(::getpid()) + "-" + std::to_string(counter++);
    return target.parent_path() / name;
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

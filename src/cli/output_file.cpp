#include "cli/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "base/file_replacement.h"

namespace tactivo::cli {

OutputFile::~OutputFile() { Discard(); }

bool OutputFile::Open(const std::string& path) {
    Discard();
    direct_ = true;
    if (path == kStandardOutput) {
        fd_ = UniqueFd(::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0));
        return static_cast<bool>(fd_);
    }
    // A folder then fails to open, as it should.
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        fd_ = UniqueFd(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
        return static_cast<bool>(fd_);
    }
    // A short hidden name in the target's own folder: the final rename cannot cross devices and
    // any name that fits the folder leaves room for it.
    direct_ = false;
    target_ = FinalTarget(path).string();
    std::filesystem::path temporary;
    UniqueFd fd = CreateTemporaryFile(std::filesystem::path(target_).parent_path(), temporary);
    if (!fd) return false;
    tempPath_ = temporary.string();
    fd_ = std::move(fd);
    return true;
}

bool OutputFile::Commit() {
    if (!fd_) return false;
    if (!direct_) {
        // A file replaced keeps its permissions; a new one has the umask's.
        if (const auto mode = ModeToKeep(target_); mode && ::fchmod(fd_.Get(), *mode) != 0) return false;
        if (::fsync(fd_.Get()) != 0) return false;
    }
    if (::close(fd_.Release()) != 0) return false;
    if (!direct_ && std::rename(tempPath_.c_str(), target_.c_str()) != 0) return false;
    tempPath_.clear();
    return true;
}

void OutputFile::Discard() {
    fd_.Reset();
    if (!tempPath_.empty()) {
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
    }
}

}  // namespace tactivo::cli

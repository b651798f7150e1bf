/*
 * Streams a replacement file through a temporary one: Open creates it beside the resolved target,
 * Write appends to it, and Commit moves it into place. A non-empty temporary path marks a file
 * still to be committed or removed, and Discard, also run by the destructor, acts on it.
 */
#include "base/replacing_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <system_error>

#include "base/file_replacement.h"

namespace tactivo {

namespace fs = std::filesystem;

ReplacingFile::ReplacingFile(const fs::path& target) : target_(FinalTarget(target)) {}

ReplacingFile::~ReplacingFile() { Discard(); }

bool ReplacingFile::Open() {
    Discard();
    fd_ = CreateTemporaryFile(target_.parent_path(), temporary_);
    if (!fd_) temporary_.clear();
    return static_cast<bool>(fd_);
}

bool ReplacingFile::Write(std::string_view bytes) { return fd_ && WriteFileBytes(fd_.Get(), bytes); }

bool ReplacingFile::Commit() {
    if (temporary_.empty()) return false;
    // By path, not by descriptor: another writer may have put its own file at the temporary name.
    const std::optional<mode_t> mode = ModeToKeep(target_);
    bool written = !mode || ::chmod(temporary_.c_str(), *mode) == 0;
    if (fd_) {
        // The calls stand before the && so that sync and close both run even when an earlier step
        // failed.
        written = ::fsync(fd_.Get()) == 0 && written;
        written = ::close(fd_.Release()) == 0 && written;
    }
    if (!written || std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        Discard();
        return false;
    }
    // The name now belongs to the target, so the later Discard must find nothing to remove.
    temporary_.clear();
    return true;
}

void ReplacingFile::Discard() {
    fd_ = UniqueFd();
    if (temporary_.empty()) return;
    std::error_code error;
    fs::remove(temporary_, error);
    temporary_.clear();
}

}  // namespace tactivo

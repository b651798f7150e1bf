#include "net/download_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace tactivo {

DownloadFile::~DownloadFile() { Discard(); }

bool DownloadFile::Open(const std::filesystem::path& target) {
    Discard();
    if (target.filename().empty()) return false;
    // A dot in front and random characters behind, so that folder walks looking for sounds or
    // index files by name never take a partial download for one.
    std::string pattern =
        (target.parent_path() / ("." + target.filename().string() + ".part-XXXXXX")).string();
    UniqueFd file(::mkostemp(pattern.data(), O_CLOEXEC));
    if (!file) return false;
    target_ = target;
    temporary_ = pattern;
    file_ = std::move(file);
    pending_.reserve(kGatherBytes + 4096);
    return true;
}

bool DownloadFile::Write(std::string_view bytes) {
    if (!file_) return false;
    pending_.append(bytes);
    return pending_.size() < kGatherBytes || Flush();
}

bool DownloadFile::Flush() {
    const bool written = WriteAll(file_.Get(), pending_);
    pending_.clear();
    return written;
}

bool DownloadFile::Commit() {
    if (!file_) return false;
    const bool written = Flush() && ::fsync(file_.Get()) == 0;
    file_.Reset();
    if (!written || ::rename(temporary_.c_str(), target_.c_str()) != 0) {
        Discard();
        return false;
    }
    temporary_.clear();
    return true;
}

void DownloadFile::Discard() {
    file_.Reset();
    pending_.clear();
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

}  // namespace tactivo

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
    return true;
}

bool DownloadFile::Write(std::string_view bytes) { return file_ && WriteAll(file_.Get(), bytes); }

bool DownloadFile::Commit() {
    if (!file_) return false;
    const bool written = ::fsync(file_.Get()) == 0;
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
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

}  // namespace tactivo

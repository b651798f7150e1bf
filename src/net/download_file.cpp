/*
 * Collects downloaded bytes in memory and hands them to a replacing file in blocks of at least 64
 * KiB, with Commit flushing the remainder.
 */
#include "net/download_file.h"


namespace tactivo {

bool DownloadFile::Open(const std::filesystem::path& target) {
    file_.reset();
    pending_.clear();
    if (target.filename().empty()) return false;
    file_.emplace(target);
    if (!file_->Open()) {
        file_.reset();
        return false;
    }
    // The extra 4096 bytes let the write that crosses the threshold fit without reallocating.
    pending_.reserve(kGatherBytes + 4096);
    return true;
}

bool DownloadFile::Write(std::string_view bytes) {
    if (!file_) return false;
    pending_.append(bytes);
    return pending_.size() < kGatherBytes || Flush();
}

bool DownloadFile::Flush() {
    const bool written = file_->Write(pending_);
    pending_.clear();
    return written;
}

bool DownloadFile::Commit() {
    if (!file_) return false;
    // A failed flush skips the file's commit.
    const bool committed = Flush() && file_->Commit();
    file_.reset();
    return committed;
}

}  // namespace tactivo

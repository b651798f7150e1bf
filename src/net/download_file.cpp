#include "net/download_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>

namespace tactivo {

namespace {

constexpr std::string_view kNameLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kNameAttempts = 100;

}  // namespace

DownloadFile::~DownloadFile() { Discard(); }

bool DownloadFile::Open(const std::filesystem::path& target) {
    Discard();
    if (target.filename().empty()) return false;
    // A dot in front and random characters behind, so that folder walks looking for sounds or
    // index files by name never take a partial download for one. Made with open() rather than
    // mkstemp so that the file gets the permissions the user's umask gives any new file.
    std::random_device random;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string suffix = ".part-";
        for (int i = 0; i < 8; ++i) suffix.push_back(kNameLetters[random() % kNameLetters.size()]);
        const std::filesystem::path temporary =
            target.parent_path() / ("." + target.filename().string() + suffix);
        UniqueFd file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!file) {
            if (errno == EEXIST) continue;
            return false;
        }
        target_ = target;
        temporary_ = temporary;
        file_ = std::move(file);
        pending_.reserve(kGatherBytes + 4096);
        return true;
    }
    return false;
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

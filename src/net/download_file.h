#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/unique_fd.h"

namespace tactivo {

// A file being downloaded. The bytes go to a hidden temporary file beside the target, which
// replaces the target only when Commit succeeds; a download that is dropped (or a process that
// dies) never leaves a partial file under the target's name.
//
// Lifecycle: Open -> Write... -> Commit (the target now holds the bytes) or destruction (the
// temporary file is deleted and the target is left as it was).
class DownloadFile {
public:
    DownloadFile() = default;
    ~DownloadFile();
    DownloadFile(const DownloadFile&) = delete;
    DownloadFile& operator=(const DownloadFile&) = delete;

    bool Open(const std::filesystem::path& target);
    // Small writes are gathered into larger ones; the file system sees them by Commit.
    bool Write(std::string_view bytes);
    // Makes the bytes durable and moves them over the target.
    bool Commit();

private:
    static constexpr std::size_t kGatherBytes = 65536;

    bool Flush();
    void Discard();

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    UniqueFd file_;
    std::string pending_;  // written bytes not yet handed to the file system
};

}  // namespace tactivo

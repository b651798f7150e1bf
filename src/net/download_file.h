#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/replacing_file.h"

namespace tactivo {

// A file being downloaded: a ReplacingFile that gathers the body's small blocks into larger
// writes. A download that is dropped (or a process that dies) never leaves a partial file
// under the target's name.
//
// Lifecycle: Open -> Write... -> Commit (the target now holds the bytes) or destruction (the
// temporary file is deleted and the target is left as it was).
class DownloadFile {
public:
    bool Open(const std::filesystem::path& target);
    // Small writes are gathered into larger ones; the file system sees them by Commit.
    bool Write(std::string_view bytes);
    // Makes the bytes durable and moves them over the target.
    bool Commit();

private:
    static constexpr std::size_t kGatherBytes = 65536;

    bool Flush();

    std::optional<ReplacingFile> file_;
    std::string pending_;  // written bytes not yet handed to the file system
};

}  // namespace tactivo

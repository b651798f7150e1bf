#pragma once

#include <filesystem>
#include <string_view>

#include "base/unique_fd.h"

namespace tactivo {

// Writes a file that replaces `target` only once it is complete, by the same rule as
// ReplaceFileContent: a symlink is followed, the bytes go to a short hidden temporary name in the
// final target's own folder (so the rename never crosses devices), an existing file's permission
// bits are kept, and Commit syncs and renames the file over the target. Without a successful
// Commit the temporary file is removed when the object goes, so neither a failure nor a
// cancellation leaves a partial file.
//
// Open, then either Write (or write through Fd()) or let another writer replace TemporaryPath()
// with its own complete file; then Commit.
class ReplacingFile {
public:
    explicit ReplacingFile(const std::filesystem::path& target);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Creates the temporary file, read and write; false when the folder cannot take it.
    bool Open();
    int Fd() const { return fd_.Get(); }
    // Writes through the file write function that full-disk tests replace.
    bool Write(std::string_view bytes);

    // The file finally replaced (symlinks followed), and the temporary one (empty before Open).
    const std::filesystem::path& Target() const { return target_; }
    const std::filesystem::path& TemporaryPath() const { return temporary_; }

    // Syncs and closes the file and renames it over the target; false (and nothing replaced)
    // when the temporary file is missing or cannot be written or moved.
    bool Commit();
    // Closes and removes the temporary file.
    void Discard();

private:
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    UniqueFd fd_;
};

}  // namespace tactivo

#pragma once

#include <filesystem>

namespace tactivo {

// Writes a file that replaces `target` only once it is complete: the bytes go to a hidden
// temporary name in the target's own folder (so the final rename never crosses devices), and
// Commit renames it over the target. Without a successful Commit the temporary file is
// removed when the object goes, so neither a failure nor a cancellation leaves a partial file.
//
// Either Open and write through Fd(), or let another writer fill TemporaryPath(); then Commit.
class ReplacingFile {
public:
    explicit ReplacingFile(std::filesystem::path target);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Creates the temporary file, read and write; false when the folder cannot take it.
    bool Open();
    int Fd() const { return fd_; }

    const std::filesystem::path& Target() const { return target_; }
    const std::filesystem::path& TemporaryPath() const { return temporary_; }

    // Closes the file and renames it over the target; false (and nothing replaced) when the
    // temporary file is missing or cannot be written or moved.
    bool Commit();
    // Closes and removes the temporary file.
    void Discard();

private:
    void Close();

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int fd_ = -1;
    bool committed_ = false;
};

}  // namespace tactivo

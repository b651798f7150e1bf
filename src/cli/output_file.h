#pragma once

#include <string>

#include "base/unique_fd.h"

namespace tactivo::cli {

// The file a command writes its result to. For a regular file (or none yet) the bytes go to a
// temporary file beside it (beside a symlink's target, which is what gets replaced), and Commit
// gives that the target's mode and renames it over the target, so the target never holds a
// partial file; dropping the object without a successful Commit removes the temporary file.
// Anything else that exists (a device such as /dev/null, a FIFO) and "-" for standard output
// are written directly: renaming over them would put a plain file in their place.
class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    static constexpr const char* kStandardOutput = "-";

    // False with errno set when the target cannot be opened or its folder takes no file.
    bool Open(const std::string& path);
    int Fd() const { return fd_.Get(); }
    // Whether bytes go straight to the target, so that a stop midway leaves part of them there.
    bool WritesDirectly() const { return direct_; }
    // False with errno set; the target is then as it was (unless written directly).
    bool Commit();
    void Discard();

private:
    std::string target_;  // what the rename replaces: the path with symlinks followed
    std::string tempPath_;
    UniqueFd fd_;
    bool direct_ = false;
};

}  // namespace tactivo::cli

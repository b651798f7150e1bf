#pragma once

#include <cstdint>
#include <string>

#include "base/unique_fd.h"

namespace tactivo::cli {

// Writes a 16-bit PCM RIFF/WAVE file whose frame count is known up front.
//
// For a regular file (or none yet) Open creates a temporary file beside it (beside a symlink's
// target, which is what gets replaced); Commit gives it the target's mode and renames it over
// the target once every frame is written, so the target never holds a partial file. Dropping
// the writer without a successful Commit removes the temporary file. Anything else that exists
// (a device such as /dev/null, a FIFO) and "-" for standard output are written directly.
class WaveWriter {
public:
    WaveWriter() = default;
    ~WaveWriter();
    WaveWriter(const WaveWriter&) = delete;
    WaveWriter& operator=(const WaveWriter&) = delete;

    // The largest frame count whose data still fits the 32-bit RIFF sizes.
    static std::uint64_t MaxFrames(int channels);

    // False with a reason in error(): frames too many for RIFF, or the folder not writable.
    bool Open(const std::string& path, std::int32_t rateHz, int channels, std::uint64_t frames);
    // count samples (frames x channels), interleaved; one write to the file per call where the
    // machine is little-endian, so large blocks cost fewest system calls.
    bool Write(const std::int16_t* samples, std::size_t count);
    bool Commit();

    const std::string& error() const { return error_; }
    // Whether frames go straight to the target, so that a stop midway leaves part of them there.
    bool WritesDirectly() const { return direct_; }

    static constexpr const char* kStandardOutput = "-";

private:
    bool Fail(const std::string& what);    // a system call failed: adds its reason
    bool Refuse(const std::string& what);  // a request the format cannot take
    void Discard();

    bool OpenTarget(const std::string& path);

    std::string path_;    // as given, for messages
    std::string target_;  // what a rename replaces: path_ with symlinks followed
    std::string tempPath_;
    UniqueFd fd_;
    bool direct_ = false;
    std::uint64_t bytesLeft_ = 0;
    std::string error_;
};

}  // namespace tactivo::cli

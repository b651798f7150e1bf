#pragma once

#include <cstdint>
#include <string>

#include "base/unique_fd.h"

namespace tactivo::cli {

// Writes a 16-bit PCM RIFF/WAVE file whose frame count is known up front.
//
// Open creates a temporary file beside the target; Commit renames it over the target once every
// frame is written, so the target never holds a partial file. Dropping the writer without a
// successful Commit removes the temporary file.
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

private:
    bool Fail(const std::string& what);    // a system call failed: adds its reason
    bool Refuse(const std::string& what);  // a request the format cannot take
    void Discard();

    std::string path_;
    std::string tempPath_;
    UniqueFd fd_;
    std::uint64_t bytesLeft_ = 0;
    std::string error_;
};

}  // namespace tactivo::cli

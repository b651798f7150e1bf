#pragma once

#include <cstdint>
#include <string>

#include "cli/output_file.h"

namespace tactivo::cli {

// Writes a 16-bit PCM RIFF/WAVE file whose frame count is known up front.
//
// The file is written through an OutputFile: replaced only once complete, or written directly
// when it is a device, a FIFO or "-" for standard output.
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
    bool WritesDirectly() const { return output_.WritesDirectly(); }

    static constexpr const char* kStandardOutput = OutputFile::kStandardOutput;

private:
    bool Fail(const std::string& what);    // a system call failed: adds its reason
    bool Refuse(const std::string& what);  // a request the format cannot take
    void Discard();

    std::string path_;    // as given, for messages
    OutputFile output_;
    std::uint64_t bytesLeft_ = 0;
    std::string error_;
};

}  // namespace tactivo::cli

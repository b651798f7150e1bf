#pragma once

#include <cstddef>
#include <cstdint>

#include "audio/sound_source.h"

namespace tactivo::cli {

// Where render's 16-bit blocks go.
class PcmSink {
public:
    virtual ~PcmSink() = default;
    // False when the block could not be taken; the render ends there.
    virtual bool Write(const std::int16_t* samples, std::size_t count) = 0;
    // Asked between blocks; true ends the render there.
    virtual bool StopRequested() { return false; }
    // After each block, with the frames rendered so far.
    virtual void Rendered(std::uint64_t /*frames*/) {}
};

enum class RenderEnd { kDone, kStopped, kWriteFailed };

// Reads frames of output in whole reads and hands them on as 16-bit PCM in blocks of about a
// mebibyte: few writes, and each of them straight from the buffer.
RenderEnd RenderPcm(LSoundSource& output, std::uint64_t frames, PcmSink& sink);

}  // namespace tactivo::cli

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "audio/wave_format.h"

namespace tactivo {

// The codec layer: decoders of compressed WAVE encodings to 16-bit PCM at the file's own rate
// and channels, used like a conversion stream (open from the format record, ask a size
// estimate, convert buffer by buffer, restart). Every encoding we decode comes in
// fixed-size blocks of a fixed number of frames, so that is what a codec is here.
//
// Lifecycle: open -> convert any number of times -> (Restart -> convert ...) -> destroy.
// Convert never allocates; Restart may.
class Codec {
public:
    enum ConvertFlags : unsigned {
        kBlockAlign = 1,  // whole blocks only
        kEnd = 2,         // the stream ends here: a partial last block is decoded too
    };

    struct Result {
        bool ok = true;                // false: the data could not be decoded at all
        std::size_t sourceBytesUsed = 0;
        std::int32_t frames = 0;       // 16-bit frames written
    };

    Codec(std::size_t blockBytes, std::int32_t blockFrames, int channels)
        : blockBytes_(blockBytes), blockFrames_(blockFrames), channels_(channels) {}
    virtual ~Codec() = default;
    Codec(const Codec&) = delete;
    Codec& operator=(const Codec&) = delete;

    std::size_t BlockBytes() const { return blockBytes_; }
    std::int32_t BlockFrames() const { return blockFrames_; }

    // The size estimate towards the output: source bytes, in whole blocks, that decode to at
    // most `frames` frames; 0 when not even one block fits.
    std::size_t SourceBytesFor(std::int32_t frames) const;
    // The frames that `bytes` of source decode to, a partial last block included.
    std::int64_t FramesIn(std::int64_t bytes) const;

    // Decodes from `source` into `out` (room for `outFrames` interleaved frames).
    Result Convert(const std::uint8_t* source, std::size_t sourceBytes, std::int16_t* out,
                   std::int32_t outFrames, unsigned flags);

    // Forgets the decoding state, as at the start of a stream.
    virtual void Restart() {}

protected:
    // Decodes one block of `bytes` (a whole block, or a partial last one); returns the frames
    // written, or -1 when the block is not valid data.
    virtual std::int32_t DecodeBlock(const std::uint8_t* block, std::size_t bytes,
                                     std::int16_t* out) = 0;
    // The frames in a partial block of `bytes` (< BlockBytes()).
    virtual std::int32_t PartialBlockFrames(std::size_t bytes) const = 0;

    int Channels() const { return channels_; }

private:
    std::size_t blockBytes_;
    std::int32_t blockFrames_;
    int channels_;
};

// The one place that knows every codec: null when the encoding (or its parameters) is not
// one we decode.
std::unique_ptr<Codec> OpenCodec(const WaveFormat& format);

}  // namespace tactivo

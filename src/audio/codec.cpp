/*
 * Turns compressed WAVE data into 16-bit frames block by block, leaving the decoding of a single
 * block to the derived codec. A caller can size its input with SourceBytesFor, convert, and then
 * advance its source by sourceBytesUsed before the next call. OpenCodec picks the decoder from the
 * format code.
 */
#include "audio/codec.h"

#include "audio/gsm_codec.h"
#include "audio/ima_adpcm_codec.h"
#include "audio/ms_adpcm_codec.h"

namespace tactivo {

std::size_t Codec::SourceBytesFor(std::int32_t frames) const {
    if (frames < blockFrames_) return 0;
    return static_cast<std::size_t>(frames / blockFrames_) * blockBytes_;
}

std::int64_t Codec::FramesIn(std::int64_t bytes) const {
    if (bytes <= 0) return 0;
    auto block = static_cast<std::int64_t>(blockBytes_);
    // With 256-byte blocks of 505 frames, 600 bytes give 2 * 505 frames plus what the codec counts
    // in the remaining 88 bytes.
    return bytes / block * blockFrames_ + PartialBlockFrames(static_cast<std::size_t>(bytes % block));
}

Codec::Result Codec::Convert(const std::uint8_t* source, std::size_t sourceBytes,
                             std::int16_t* out, std::int32_t outFrames, unsigned flags) {
    Result result;
    while (sourceBytes - result.sourceBytesUsed >= blockBytes_ &&
           outFrames - result.frames >= blockFrames_) {
        std::int32_t frames = DecodeBlock(source + result.sourceBytesUsed, blockBytes_,
                                          out + static_cast<std::ptrdiff_t>(result.frames) * channels_);
        if (frames < 0) {
            // Hand out what came before the bad block; a bad first block is an error.
            result.ok = result.frames > 0;
            return result;
        }
        result.sourceBytesUsed += blockBytes_;
        result.frames += frames;
    }
    std::size_t rest = sourceBytes - result.sourceBytesUsed;
    // Without kEnd a short rest stays unused, so the caller can pass it again with the bytes that
    // follow.
    if ((flags & kBlockAlign) == 0 && (flags & kEnd) != 0 && rest > 0 && rest < blockBytes_) {
        std::int32_t frames = PartialBlockFrames(rest);
        // When the output has no room for the partial block, its bytes are not consumed and can be
        // offered again with an emptier buffer.
        if (outFrames - result.frames >= frames) {
            if (frames > 0) {
                frames = DecodeBlock(source + result.sourceBytesUsed, rest,
                                     out + static_cast<std::ptrdiff_t>(result.frames) * channels_);
            }
            // Bytes too few for a frame are used up all the same: the stream ends with them.
            result.sourceBytesUsed += rest;
            result.frames += frames > 0 ? frames : 0;
        }
    }
    return result;
}

std::unique_ptr<Codec> OpenCodec(const WaveFormat& format) {
    switch (format.formatCode) {
        case kWaveFormatImaAdpcm: return MakeImaAdpcmCodec(format);
        case kWaveFormatMsAdpcm: return MakeMsAdpcmCodec(format);
        case kWaveFormatGsm610: return MakeGsmCodec(format);
        default: return nullptr;
    }
}

}  // namespace tactivo

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/sound_source.h"

namespace tactivo {

// Decoded sounds up to this size are kept in memory: a click sound is read again from its
// start on every beat, and a file read each time costs more than the copy.
inline constexpr std::size_t kMaxDecodedSoundBytes = 4u << 20;

// A sound decoded once, whole, when it is made; Read copies from memory and never allocates.
class LDecodedSound : public LSoundSource {
public:
    // samples: the whole sound, interleaved, as source gave it; the result takes the source's
    // rate, channels, peak and status.
    LDecodedSound(const LSoundSource& source, std::vector<Sample> samples);
    // samples made in memory at this rate (a usable sound).
    LDecodedSound(std::int32_t sampleRate, std::uint8_t channels, std::int32_t peak,
                  std::vector<Sample> samples);

    void Read(Sample* out, std::int32_t frames) override;
    std::int32_t GetPosition() override { return position_; }
    std::int32_t GetLength() override { return length_; }
    void Seek(std::int32_t frame) override { position_ = frame; }

private:
    std::vector<Sample> samples_;
    std::int32_t length_ = 0;
    std::int32_t position_ = 0;
};

// The sound decoded into memory when it is usable, its length is known, its samples fit maxBytes
// and decoding leaves the length as it was (some decoders learn the true length only on the
// way); otherwise the source itself, at its start.
SourceRef KeepDecoded(SourceRef source, std::size_t maxBytes = kMaxDecodedSoundBytes);

}  // namespace tactivo

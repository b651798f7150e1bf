/*
 * Plays a sound from samples held in memory, and builds such a sound by reading another source
 * through once. KeepDecoded checks the size, decodes from frame 0 and hands the samples to
 * LDecodedSound, whose Read then works on its own position alone. Positions before the start or
 * past the end are legal and read as silence.
 */
#include "audio/decoded_sound.h"

#include <algorithm>
#include <utility>

#include "audio/frame_math.h"

namespace tactivo {

// length_ is computed from the member samples_, as the parameter has been moved from by then;
// samples_ must stay declared before length_.
LDecodedSound::LDecodedSound(const LSoundSource& source, std::vector<Sample> samples)
    : LSoundSource(source.SampleRate(), source.Channels(), source.Peak()),
      samples_(std::move(samples)),
      length_(static_cast<std::int32_t>(samples_.size() / Channels())) {
    SetStatus(source.Status());
}

LDecodedSound::LDecodedSound(std::int32_t sampleRate, std::uint8_t channels, std::int32_t peak,
                             std::vector<Sample> samples)
    : LSoundSource(sampleRate, channels, peak),
      samples_(std::move(samples)),
      length_(static_cast<std::int32_t>(samples_.size() / Channels())) {}

// With 100 frames of sound and the position at -10, a read of 150 gives 10 silent frames, 100 from
// memory and 40 silent ones, and leaves the position at 140.
void LDecodedSound::Read(Sample* out, std::int32_t frames) {
    if (frames <= 0) return;
    const int channels = Channels();
    if (position_ < 0) {
        // Widened before the negation because the lowest int32 has no positive counterpart.
        const auto silent = static_cast<std::int32_t>(
            std::min<std::int64_t>(frames, -static_cast<std::int64_t>(position_)));
        out = std::fill_n(out, static_cast<std::size_t>(silent) * channels, Sample{0});
        position_ += silent;
        frames -= silent;
    }
    if (frames > 0 && position_ < length_) {
        const std::int32_t copied = std::min(frames, length_ - position_);
        const Sample* from = samples_.data() + static_cast<std::size_t>(position_) * channels;
        out = std::copy_n(from, static_cast<std::size_t>(copied) * channels, out);
        position_ += copied;
        frames -= copied;
    }
    if (frames <= 0) return;
    // Past the end: silence, and the position moves on regardless.
    std::fill_n(out, static_cast<std::size_t>(frames) * channels, Sample{0});
    // Added in 64 bits and clamped, so long reading past the end cannot wrap the position to a
    // negative one.
    position_ = ClampToInt32(static_cast<std::int64_t>(position_) + frames);
}

SourceRef KeepDecoded(SourceRef source, std::size_t maxBytes) {
    const std::int32_t length = source->GetLength();
    const int channels = source->Channels();
    if (!source->IsUsable() || length < 0) return source;
    const std::uint64_t bytes = static_cast<std::uint64_t>(length) * channels * sizeof(Sample);
    if (bytes > maxBytes) return source;

    std::vector<Sample> samples(static_cast<std::size_t>(length) * channels);
    source->Seek(0);
    for (std::int32_t done = 0; done < length;) {
        const std::int32_t n = std::min(kMaxReadFrames, length - done);
        source->Read(samples.data() + static_cast<std::size_t>(done) * channels, n);
        done += n;
    }
    if (source->GetLength() != length) {
        source->Seek(0);
        return source;
    }
    return MakeSource<LDecodedSound>(*source, std::move(samples));
}

}  // namespace tactivo

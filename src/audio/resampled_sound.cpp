/*
 * Converts a whole sound to another sample rate in one pass and keeps the result in memory.
 * ResampleSound reads the source from its start into doubles, runs the resampler over them, rounds
 * back to samples while finding the new peak, and wraps them in an LResampledSound. Where it
 * cannot convert it returns the sound it was given, so a caller must look at SampleRate() rather
 * than assume the new rate.
 */
#include "audio/resampled_sound.h"

#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <vector>

#include "audio/decoded_sound.h"
#include "audio/gain_source.h"

namespace tactivo {

std::int32_t ResampledLength(std::int32_t frames, std::int32_t fromRate, std::int32_t toRate) {
    if (frames <= 0 || fromRate <= 0 || toRate <= 0) return 0;
    // Adding half the divisor rounds to the nearest frame: 1000 frames from 44100 to 48000 Hz give
    // 48022050 / 44100 = 1088. The product is 64-bit, as frames times rate soon passes 2^31.
    const std::int64_t scaled = (static_cast<std::int64_t>(frames) * toRate + fromRate / 2) / fromRate;
    return static_cast<std::int32_t>(std::min<std::int64_t>(scaled, std::numeric_limits<std::int32_t>::max()));
}

namespace {

// The converted samples keep the level they were made at, for whoever asks the sound's level.
class LResampledSound : public LDecodedSound {
public:
    LResampledSound(std::int32_t sampleRate, std::uint8_t channels, std::int32_t peak, std::vector<Sample> samples,
                    std::int32_t level824)
        : LDecodedSound(sampleRate, channels, peak, std::move(samples)), level824_(level824) {}

    bool Query(std::int32_t code, std::int32_t& value) override {
        if (code != kQuerySoundLevel) return LDecodedSound::Query(code, value);
        // The caller's level is multiplied by the stored 8.24 one, so a level of 16777216 with a
        // stored 8388608 comes out as 8388608.
        value = static_cast<std::int32_t>(
            std::min<std::int64_t>((static_cast<std::int64_t>(value) * level824_) >> 24, INT32_MAX));
        return true;
    }

private:
    std::int32_t level824_;
};

}  // namespace

SourceRef ResampleSound(const SourceRef& sound, std::int32_t rate) {
    const std::int32_t length = sound->GetLength();
    const std::int32_t fromRate = sound->SampleRate();
    const int channels = sound->Channels();
    if (!sound->IsUsable() || length <= 0 || rate <= 0 || fromRate == rate) return sound;
    const std::int32_t outLength = ResampledLength(length, fromRate, rate);
    if (outLength <= 0) return sound;

    std::vector<double> in;
    std::vector<double> out;
    std::vector<Sample> block;
    try {
        in.resize(static_cast<std::size_t>(length) * channels);
        out.resize(static_cast<std::size_t>(outLength) * channels);
        block.resize(static_cast<std::size_t>(kMaxReadFrames) * channels);
    } catch (const std::bad_alloc&) {
        return sound;
    }
    sound->Seek(0);
    for (std::int32_t done = 0; done < length;) {
        const std::int32_t n = std::min(kMaxReadFrames, length - done);
        sound->Read(block.data(), n);
        std::copy_n(block.data(), static_cast<std::size_t>(n) * channels,
                    in.begin() + static_cast<std::ptrdiff_t>(done) * channels);
        done += n;
    }

    // Linear phase: the attack stays where it was in time, so a click keeps its place on the
    // beat after conversion.
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT64_I, SOXR_FLOAT64_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ | SOXR_LINEAR_PHASE, 0);
    std::size_t produced = 0;
    // The output has room for outLength frames; produced tells how many of them were filled.
    const soxr_error_t error =
        soxr_oneshot(fromRate, rate, static_cast<unsigned>(channels), in.data(), static_cast<std::size_t>(length),
                     nullptr, out.data(), static_cast<std::size_t>(outLength), &produced, &io, &quality, nullptr);
    if (error != nullptr) return sound;
    // Whatever the resampler held back at the very end is silence anyway.
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(produced) * channels, out.end(), 0.0);

    std::vector<Sample> samples(out.size());
    std::int64_t peak = 0;
    constexpr double kLimit = std::numeric_limits<Sample>::max();
    for (std::size_t i = 0; i < out.size(); ++i) {
        // The limits are symmetric, so -2^31 becomes -2147483647 and each magnitude fits the
        // 32-bit peak. The peak is measured anew because filtering can overshoot the input's, and
        // PlaybackChain decides by it whether to limit.
        const double v = std::clamp(std::round(out[i]), -kLimit, kLimit);
        samples[i] = static_cast<Sample>(v);
        peak = std::max<std::int64_t>(peak, std::llabs(samples[i]));
    }
    std::int32_t level = kUnityGain824;
    // Asked with unity, so the answer is the source's own level alone, which the new sound goes on
    // reporting.
    sound->Query(kQuerySoundLevel, level);
    return MakeSource<LResampledSound>(rate, static_cast<std::uint8_t>(channels),
                                       static_cast<std::int32_t>(peak), std::move(samples), level);
}

}  // namespace tactivo

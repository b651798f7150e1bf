/*
 * Scales the samples of an inner source by a Q9 gain after that source has filled the buffer, and
 * answers level queries by multiplying the same gain into the value passed along the chain.
 */
#include "audio/gain_source.h"

#include <algorithm>
#include <limits>

namespace tactivo {

namespace {
constexpr int kQ9Shift = 9;
}  // namespace

LGainSource::LGainSource(SourceRef inner, std::int32_t gainQ9, std::int32_t peak)
    : LFilterSource(std::move(inner)), gainQ9_(gainQ9) {
    SetPeak(peak);
}

void LGainSource::Read(Sample* out, std::int32_t frames) {
    Inner().Read(out, frames);
    if (gainQ9_ == kUnityGainQ9) {
        return;
    }
    // A 64-bit product: gains up to +43 dB would overflow 32 bits on loud samples.
    // The shift floors, as an arithmetic shift of the 32-bit product would.
    constexpr std::int64_t kLow = std::numeric_limits<Sample>::min();
    constexpr std::int64_t kHigh = std::numeric_limits<Sample>::max();
    const std::int64_t gain = gainQ9_;
    const std::int32_t count = std::max(frames, 0) * Channels();
    for (std::int32_t i = 0; i < count; ++i) {
        // At gain 256 a sample of 1000 becomes 500, and -3 becomes -2.
        const std::int64_t scaled = (static_cast<std::int64_t>(out[i]) * gain) >> kQ9Shift;
        out[i] = static_cast<Sample>(std::clamp(scaled, kLow, kHigh));
    }
}

// Unity (16777216) through a stage of gain 256 becomes 8388608, a level of 0.5, and the inner
// source then applies its own stages to that. Its answer is ignored because this stage has already
// supplied a level.
bool LGainSource::Query(std::int32_t code, std::int32_t& value) {
    if (code != kQuerySoundLevel) return LFilterSource::Query(code, value);
    const std::int64_t level = (static_cast<std::int64_t>(value) * gainQ9_) >> kQ9Shift;
    value = static_cast<std::int32_t>(std::min<std::int64_t>(level, std::numeric_limits<std::int32_t>::max()));
    Inner().Query(code, value);
    return true;
}

float SoundLevelOf(LSoundSource& sound) {
    std::int32_t level = kUnityGain824;
    sound.Query(kQuerySoundLevel, level);
    return static_cast<float>(level) / static_cast<float>(kUnityGain824);
}

}  // namespace tactivo

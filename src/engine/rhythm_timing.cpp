#include "engine/rhythm_timing.h"

#include <algorithm>

namespace tactivo {

namespace {
constexpr std::int32_t kSecondsPerMinute = 60;
}  // namespace

std::int32_t SamplesPerBeat(std::int32_t sampleRate, std::int32_t bpm) {
    if (bpm <= 0) return 0;
    // 64-bit product so an absurd rate cannot overflow; the quotient is the 32-bit one.
    const std::int64_t framesPerMinute = std::int64_t{sampleRate} * kSecondsPerMinute;
    return static_cast<std::int32_t>(framesPerMinute / bpm);
}

std::int32_t SamplesPerClick(std::int32_t samplesPerBeat, std::int32_t subdivisions) {
    return samplesPerBeat / std::max(subdivisions, std::int32_t{1});
}

std::int32_t PlayableLength(std::int32_t soundLengthFrames, std::int32_t samplesPerClick) {
    return std::max(std::min(soundLengthFrames, samplesPerClick / 2), std::int32_t{0});
}

}  // namespace tactivo

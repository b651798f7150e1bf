/*
 * Turns a tempo into whole frame counts, and elapsed time into heard beats and back. The click
 * interval is cut from the beat first, and the heard beat is then rebuilt from clicks, so it
 * includes the frames lost in that division.
 */
#include "engine/rhythm_timing.h"

#include <algorithm>

namespace tactivo {

namespace {
constexpr std::int32_t kSecondsPerMinute = 60;
constexpr std::uint64_t kMsPerSecond = 1000;
}  // namespace

std::int32_t SamplesPerBeat(std::int32_t sampleRate, std::int32_t bpm) {
    if (bpm <= 0) return 0;
    // 64-bit product so an absurd rate cannot overflow; the quotient is the 32-bit one.
    const std::int64_t framesPerMinute = std::int64_t{sampleRate} * kSecondsPerMinute;
    return static_cast<std::int32_t>(framesPerMinute / bpm);
}

std::int32_t SamplesPerClick(std::int32_t samplesPerBeat, std::int32_t subdivisions) {
    // At 44100 Hz and 92 bpm a beat has 28760 frames; 7 clicks get 4108 each, so the heard beat is
    // 28756.
    return samplesPerBeat / std::max(subdivisions, std::int32_t{1});
}

std::int32_t PlayableLength(std::int32_t soundLengthFrames, std::int32_t samplesPerClick) {
    return std::max(std::min(soundLengthFrames, samplesPerClick / 2), std::int32_t{0});
}

double HeardBeat::PeriodMs() const {
    return IsKnown() ? static_cast<double>(frames) * kMsPerSecond / rate : 0.0;
}

HeardBeat HeardBeatOf(std::int32_t samplesPerClick, std::int32_t subdivisions, std::int32_t sampleRate) {
    HeardBeat beat;
    // Negative values are raised before the casts, which would otherwise wrap them to huge frame
    // counts.
    beat.frames = static_cast<std::uint64_t>(std::max(samplesPerClick, std::int32_t{0})) *
                  static_cast<std::uint64_t>(std::max(subdivisions, std::int32_t{1}));
    beat.rate = std::max(sampleRate, std::int32_t{0});
    return beat;
}

HeardBeatPosition HeardBeatAt(const HeardBeat& beat, std::uint64_t elapsedMs) {
    if (!beat.IsKnown()) return {};
    // In thousandths of a frame: whole numbers, so no rounding piles up beat after beat.
    const std::uint64_t elapsedMilliFrames = elapsedMs * static_cast<std::uint64_t>(beat.rate);
    const std::uint64_t beatMilliFrames = kMsPerSecond * beat.frames;
    HeardBeatPosition position;
    position.beat = elapsedMilliFrames / beatMilliFrames;
    // Thousandths of a frame divided by frames per second are milliseconds.
    position.msIntoBeat = static_cast<double>(elapsedMilliFrames % beatMilliFrames) / beat.rate;
    return position;
}

std::uint64_t FirstMsOfBeat(const HeardBeat& beat, std::uint64_t index) {
    if (!beat.IsKnown()) return 0;
    const std::uint64_t rate = static_cast<std::uint64_t>(beat.rate);
    // Adding rate - 1 rounds up: 28756 frames at 44100 Hz last 652.06 ms, so beat 1 gives 653.
    return (index * kMsPerSecond * beat.frames + rate - 1) / rate;
}

}  // namespace tactivo

#pragma once

#include <cstdint>

#include "audio/sound_source.h"

namespace tactivo {

// The length in frames that a sound of `frames` at `fromRate` has at `toRate`, rounded to the
// nearest frame.
std::int32_t ResampledLength(std::int32_t frames, std::int32_t fromRate, std::int32_t toRate);

// The sound converted to `rate` once, whole, with a high-quality band-limited resampler, and
// kept in memory: its pitch and duration stay as they were. A sound already at the rate, an
// unusable one and one whose length is unknown come back as they are; so does one that cannot
// be converted (the resampler failed or memory ran out), which then plays at its own rate.
// The sound is read from its start and left at its end.
SourceRef ResampleSound(const SourceRef& sound, std::int32_t rate);

}  // namespace tactivo

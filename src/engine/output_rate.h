#pragma once

#include <cstdint>

#include "audio/sound_source.h"

namespace tactivo {

// The rate the output plays at, and why.
struct OutputRate {
    enum class Reason : std::uint8_t {
        kBeatSound,  // the output takes the beat sound's rate
        kDevice,     // the device plays at one rate of its own
    };
    std::int32_t rate = 0;
    Reason reason = Reason::kBeatSound;
    // Whether sounds at another rate are resampled to it once, as they load; otherwise they
    // play frame for frame at the output's rate, higher or lower than recorded.
    bool resampled = false;

    bool operator==(const OutputRate&) const = default;
};

// The output's rate for a beat sound at beatRate on a device whose own rate is deviceRate (0
// for a device that takes any): the device's when it has one, and then every sound is
// resampled, else the beat sound's, with the others resampled only when resampleSounds asks.
OutputRate ChooseOutputRate(std::int32_t beatRate, std::int32_t deviceRate, bool resampleSounds);

// The sound as the output plays it: resampled to the output's rate when that is chosen and
// its rate differs, otherwise the sound itself.
SourceRef SoundAtOutputRate(const SourceRef& sound, const OutputRate& output);

// Words for a person: "the beat sound's rate" or "the output device's own rate".
const char* OutputRateReasonText(OutputRate::Reason reason);

}  // namespace tactivo

#pragma once

#include <cstdint>
#include <string>

#include "audio/sound_source.h"

namespace tactivo {

// Metronome sounds must be shorter than this.
inline constexpr std::int32_t kUsableSoundLimitMs = 250;

// Whole milliseconds of a length in frames, in integers so that 249.9 ms stays below 250:
// (frames / rate) * 1000 + ((frames % rate) * 1000) / rate; 0 for a rate of 0 or less.
std::int32_t SoundMilliseconds(std::int32_t lengthFrames, std::int32_t rateHz);

// What the usability test found out about one file.
struct SoundCheck {
    SourceRef source;  // as OpenSoundFile gave it
    std::int32_t lengthFrames = 0;
    std::int32_t milliseconds = 0;
    bool usable = false;
};

// Opens the file and judges it: usable when it opens (status 0) and lasts more than 0 and
// less than 250 whole milliseconds.
SoundCheck CheckSound(const std::u16string& path);

// Why a checked file is not usable, for the user: "300 ms: a sound must be shorter than 250 ms";
// empty for a usable one.
std::u16string UnusableSoundReason(const SoundCheck& check);

// Whether the file may serve as the accent, beat or click sound.
bool IsUsableSound(const std::u16string& path);

}  // namespace tactivo

#pragma once

#include <cstdint>
#include <string>

#include "audio/sound_source.h"
#include "engine/rhythm_state.h"

namespace tactivo {

// The sound levels the options page offers, in whole decibels.
inline constexpr std::int32_t kMinSoundLevelDb = -36;
inline constexpr std::int32_t kMaxSoundLevelDb = 12;

// A stored sound level keeps only its low 8 bits, read as signed: 250 is -6 dB.
constexpr std::int8_t SoundLevelFromStored(std::int32_t stored) {
    return static_cast<std::int8_t>(static_cast<std::uint8_t>(stored & 0xFF));
}

// The stored level of one of the engine's sounds ("AccentVolume", ...; default 0 dB).
std::int8_t StoredSoundLevel(SoundSlot slot);

// Opens a sound file and wraps it in a gain stage of levelDb decibels. A file that does not
// open comes back as OpenSoundFile gave it (non-zero status), without a gain stage.
SourceRef OpenLevelledSound(const std::u16string& path, std::int8_t levelDb);

}  // namespace tactivo

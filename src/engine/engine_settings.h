#pragma once

#include <cstdint>
#include <string_view>

#include "engine/rhythm_state.h"
#include "engine/rhythm_tables.h"
#include "settings/setting.h"

namespace tactivo {

// What the engine keeps across runs in the settings store.
inline constexpr IntSetting kMeasureSetting{kSettingsSubkey, u"Measure", kDefaultMeasureIndex};
inline constexpr IntSetting kSubDivSetting{kSettingsSubkey, u"SubDiv", kDefaultSubdivisionIndex};
inline constexpr IntSetting kTempoSetting{kSettingsSubkey, u"Tempo", kDefaultTempo};  // bpm
inline constexpr IntSetting kVolumeSetting{kSettingsSubkey, u"Volume", 0};  // master level, dB
// Non-zero: sounds at another rate than the output's are resampled to it as they load, so
// they keep their pitch; 0 plays them frame for frame at the output's rate.
inline constexpr IntSetting kResampleSoundsSetting{kSettingsSubkey, u"ResampleSounds", 0};
// Clicks on the rounded true grid instead of whole-frame intervals that run slightly fast.
inline constexpr BoolSetting kExactTempoSetting{kSettingsSubkey, u"ExactTempo", false};

// Per-sound levels live below this subkey, in whole decibels, only the low 8 bits used (signed).
inline constexpr std::u16string_view kSoundLevelsKey = u"Sound";

// What belongs to each of the engine's three sounds, in the order they load.
struct SoundSettings {
    SoundSlot slot;
    // The user's choice: a full path under this key of the record "Options" in the folder
    // "Misc"; empty or missing means the default sound.
    std::u16string_view recordKey;
    std::u16string_view defaultFile;  // in the data folder's "metronome" folder
    IntSetting level;
};

inline constexpr SoundSettings kSoundSettings[] = {
    {SoundSlot::kAccent, u"Accent", u"accent.wav", {kSoundLevelsKey, u"AccentVolume", 0}},
    {SoundSlot::kBeat, u"Beat", u"beat.wav", {kSoundLevelsKey, u"BeatVolume", 0}},
    {SoundSlot::kClick, u"Click", u"click.wav", {kSoundLevelsKey, u"ClickVolume", 0}},
};

constexpr const SoundSettings& SoundSettingsOf(SoundSlot slot) {
    for (const SoundSettings& s : kSoundSettings) {
        if (s.slot == slot) return s;
    }
    return kSoundSettings[0];
}

}  // namespace tactivo

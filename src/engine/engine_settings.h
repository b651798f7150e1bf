#pragma once

#include <cstdint>
#include <string_view>

namespace tactivo {

// Where the engine keeps what survives a run. Single values in the settings store:
inline constexpr std::u16string_view kEngineSettingsKey = u"Settings";
inline constexpr std::u16string_view kMeasureValue = u"Measure";  // measure index
inline constexpr std::u16string_view kSubDivValue = u"SubDiv";    // subdivision index
inline constexpr std::u16string_view kTempoValue = u"Tempo";      // beats per minute
inline constexpr std::u16string_view kVolumeValue = u"Volume";    // master level, dB
inline constexpr std::int32_t kDefaultVolume = 0;

// Per-sound levels in whole decibels, only the low 8 bits used (signed).
inline constexpr std::u16string_view kSoundLevelsKey = u"Sound";
inline constexpr std::u16string_view kAccentVolumeValue = u"AccentVolume";
inline constexpr std::u16string_view kBeatVolumeValue = u"BeatVolume";
inline constexpr std::u16string_view kClickVolumeValue = u"ClickVolume";
inline constexpr std::int32_t kDefaultSoundLevel = 0;

// The user's sound choices: full paths in the record "Options" of the folder "Misc"; empty or
// missing means the default sound.
inline constexpr std::u16string_view kAccentSoundKey = u"Accent";
inline constexpr std::u16string_view kBeatSoundKey = u"Beat";
inline constexpr std::u16string_view kClickSoundKey = u"Click";

// The default sounds, in the data folder's "metronome" folder.
inline constexpr std::u16string_view kDefaultAccentFile = u"accent.wav";
inline constexpr std::u16string_view kDefaultBeatFile = u"beat.wav";
inline constexpr std::u16string_view kDefaultClickFile = u"click.wav";

}  // namespace tactivo

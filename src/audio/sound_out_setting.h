#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "settings/setting.h"

namespace tactivo {

// The stored choice of output device: a bracketed tag naming the kind of output, then the
// device name ("[MME] Speakers").
inline constexpr TextSetting kSoundOutDeviceSetting{kSettingsSubkey, u"SoundOutDevice", u""};
inline constexpr std::u16string_view kDefaultPlaybackDevice = u"Default Playback Device";
inline constexpr std::u16string_view kMmeTag = u"[MME]";

enum SoundOutKind : std::int32_t {
    kSoundOutMme = 0,  // the only kind that plays
    kSoundOutDirectSound = 1,
    kSoundOutAsio = 2,
};

// The device name in a setting's text: what follows the tag and the blanks after it; the whole
// text when it starts with no tag.
std::u16string SoundOutNameOfSetting(std::u16string_view text);
// The kind the text's first word names; kSoundOutMme for "[MME]" and for anything unknown.
SoundOutKind SoundOutKindOfSetting(std::u16string_view text);

// The setting's text for a device name: "[MME] " and the name, cut to kMaxTextChars.
std::u16string SoundOutSettingText(std::u16string_view deviceName);

}  // namespace tactivo

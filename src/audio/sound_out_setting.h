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

// The kind of output a device choice names, read from its tag here and nowhere else. This
// machine's own outputs (the ALSA devices and Silent Output) are kSystem, the one kind that
// plays; the other two come from choices made for outputs this program has not got, and are
// kept so that such a choice stays silent instead of playing somewhere unasked.
enum class OutputKind : std::uint8_t {
    kSystem,        // tagged "[MME]", untagged, or tagged with anything unknown
    kSharedMixer,   // "[DirectSound]"
    kDirectDriver,  // "[ASIO]"
};

constexpr bool OutputKindPlays(OutputKind kind) { return kind == OutputKind::kSystem; }

// The device name in a setting's text: what follows the tag and the blanks after it; the whole
// text when it starts with no tag.
std::u16string SoundOutNameOfSetting(std::u16string_view text);
// The kind the text's first word names.
OutputKind OutputKindOfSetting(std::u16string_view text);

// The setting's text for a device name: "[MME] " and the name, cut to kMaxTextChars.
std::u16string SoundOutSettingText(std::u16string_view deviceName);

}  // namespace tactivo

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "audio/sound_out_setting.h"

namespace tactivo {

// Which device the player opens, as the setting (or a caller) chose it.
struct SoundOutConfig {
    // A system device, the default one, empty names; refreshes the device count.
    SoundOutConfig();

    OutputKind kind = OutputKind::kSystem;
    std::u16string displayName;     // the setting's form, or empty when a named device was missing
    std::int32_t deviceNumber = 0;  // 0 = the default device; n >= 1 = wave-out device n - 1
    std::u16string deviceName;      // the name without its bracketed tag
};

// Reads the "SoundOutDevice" setting and builds its configuration.
SoundOutConfig ReadSoundOutConfig();
// The configuration for a setting's text, or for a list entry in the same form.
SoundOutConfig ConfigOfSoundOutSetting(std::u16string_view text);
// The configuration for a device name of a kind: a named device that is no longer present
// gives the default device and no display name.
SoundOutConfig BuildSoundOutConfig(std::u16string_view name, OutputKind kind);

}  // namespace tactivo

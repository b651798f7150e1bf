/*
 * Turns a stored setting, or a device name and kind, into the device number and names the player
 * opens. The setting's text is split into name and kind, and BuildSoundOutConfig then matches the
 * name against the devices present after a refresh.
 */
#include "audio/sound_out_config.h"

#include "audio/sound_out_devices.h"
#include "audio/wave_out.h"
#include "base/text_encoding.h"
#include "base/text_limits.h"

namespace tactivo {

SoundOutConfig::SoundOutConfig() { RefreshSoundOutDevices(); }

SoundOutConfig ReadSoundOutConfig() {
    return ConfigOfSoundOutSetting(ReadSetting(kSoundOutDeviceSetting));
}

SoundOutConfig ConfigOfSoundOutSetting(std::u16string_view text) {
    return BuildSoundOutConfig(SoundOutNameOfSetting(text), OutputKindOfSetting(text));
}

SoundOutConfig BuildSoundOutConfig(std::u16string_view name, OutputKind kind) {
    SoundOutConfig config;
    const std::int32_t count = RefreshSoundOutDevices();
    config.kind = kind;
    config.deviceName = std::u16string(CutUtf16(name, kMaxTextChars));
    if (!OutputKindPlays(kind)) {
        // Named by the setting only: a number that no device answers to, so opening fails.
        config.deviceNumber = count + 1;
        return config;
    }
    // The device number keeps its initial 0 here, and an empty name is replaced by the default
    // device's name.
    if (name.empty() || name == kDefaultPlaybackDevice) {
        config.deviceName = kDefaultPlaybackDevice;
        config.displayName = SoundOutSettingText(kDefaultPlaybackDevice);
        return config;
    }
    WaveOutLayer& layer = CurrentWaveOutLayer();
    for (std::int32_t device = 0; device < count; ++device) {
        const std::u16string product = Utf16FromUtf8(layer.DeviceName(device));
        if (!product.empty() && product == config.deviceName) {
            // Number 0 is taken by the default device, so layer device 0 becomes 1 and device 2
            // becomes 3.
            config.deviceNumber = device + 1;
            config.displayName = SoundOutSettingText(config.deviceName);
            return config;
        }
    }
    return config;  // no longer present: the default device, and no display name
}

}  // namespace tactivo

/*
 * Lists the current wave-out layer's devices and remembers how many there were at the last
 * refresh, so that the count can be asked for again without another refresh.
 */
#include "audio/sound_out_devices.h"

#include <atomic>

#include "audio/sound_out_setting.h"
#include "audio/wave_out.h"
#include "base/text_encoding.h"
#include "base/text_limits.h"

namespace tactivo {

namespace {

// Zero until the first refresh; atomic, so threads can read it without a lock.
std::atomic<std::int32_t> g_deviceCount{0};

}  // namespace

std::int32_t RefreshSoundOutDevices() {
    const std::int32_t count = CurrentWaveOutLayer().RefreshDevices();
    g_deviceCount.store(count);
    return count;
}

std::int32_t SoundOutDeviceCount() { return g_deviceCount.load(); }

std::vector<std::u16string> SoundOutDeviceList() {
    const std::int32_t count = RefreshSoundOutDevices();
    WaveOutLayer& layer = CurrentWaveOutLayer();
    // The default entry takes index 0, which shifts layer device 0 to entry 1.
    std::vector<std::u16string> entries{std::u16string(kDefaultPlaybackDevice)};
    for (std::int32_t device = 0; device < count; ++device) {
        entries.emplace_back(CutUtf16(Utf16FromUtf8(layer.DeviceName(device)), kMaxTextChars));
    }
    return entries;
}

}  // namespace tactivo

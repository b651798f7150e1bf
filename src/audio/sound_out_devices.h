#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tactivo {

// The output devices as the options page and tactivo-cli list them, from the current wave-out
// layer. Names are cut to kMaxTextChars.

// Re-reads the devices from the system; returns their count and keeps it for SoundOutDeviceCount.
std::int32_t RefreshSoundOutDevices();
// The number of wave-out devices at the last refresh (each configuration refreshes it).
std::int32_t SoundOutDeviceCount();

// The entries of the device list, in order: "Default Playback Device", then every wave-out
// device's name in device order. Entry n is device number n. Refreshes the devices.
std::vector<std::u16string> SoundOutDeviceList();

}  // namespace tactivo

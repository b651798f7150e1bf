#pragma once

#include <string>
#include <vector>

#include "audio/wave_out.h"

namespace tactivo {

// The system's devices: the ALSA playback PCMs by description (made unique), then
// "Silent Output" as the last device; the default device is ALSA's "default".
WaveOutLayer& SystemWaveOutLayer();

// Makes names unique in place by appending " (2)", " (3)", ... to repeats; empty names
// become "Unnamed Device" first.
void MakeDeviceNamesUnique(std::vector<std::string>& names);

}  // namespace tactivo

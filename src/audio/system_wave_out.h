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

// The names of the system's devices for these PCM descriptions: unique, with "Silent Output"
// last. That name stays the software device's, whatever a PCM calls itself, so that choosing
// Silent Output never depends on what the sound system lists.
std::vector<std::string> SystemDeviceNames(const std::vector<std::string>& pcmDescriptions);

}  // namespace tactivo

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/wave_out.h"

namespace tactivo {

// The ALSA back end of the wave-out layer: one writer thread per open stream.

// The PCM that stands for the default device.
inline constexpr char kAlsaDefaultPcm[] = "default";

struct AlsaPlaybackPcm {
    std::string pcmName;      // what snd_pcm_open takes
    std::string description;  // one line, as shown to the user
};

// The playback PCMs of the device hints, in hint order, without "default" (the default device)
// and "null" (Silent Output stands for it).
std::vector<AlsaPlaybackPcm> ListAlsaPlaybackPcms();

// Opens a 16-bit stream on the named PCM. kAsIs asks for the exact format with ALSA's automatic
// conversions off; kAllowConversion goes through the plug layer. `volume` must outlive the stream.
WaveOutResult OpenAlsaWaveOut(const std::string& pcmName, const WaveFormat& format,
                              LEvent& doneEvent, WaveOpenMode mode,
                              std::shared_ptr<const WaveVolume> volume,
                              std::unique_ptr<WaveOutStream>& stream);

}  // namespace tactivo

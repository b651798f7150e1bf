#pragma once

#include <memory>
#include <string>
#include <string_view>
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

// The playback PCMs of the device hints that a user would call an output device, in hint order:
// each card's default, front, HDMI and S/PDIF outputs and the sound servers. Left out are
// "default" (the default device), "null" (Silent Output stands for it), the raw hw/plughw/dmix
// views of a card, its surround layouts, and converter or effect plugins, none of which is a
// device of its own.
std::vector<AlsaPlaybackPcm> ListAlsaPlaybackPcms();

// A stamp of the sound cards present (the device folder's change time, which moves when a
// card's nodes come or go): one stat, unlike the device hints, so a list can be kept until
// the stamp changes.
std::int64_t AlsaCardsStamp();

// Whether a device hint's PCM name is one ListAlsaPlaybackPcms lists.
bool IsListedPlaybackPcm(std::string_view pcmName);

// Opens a 16-bit stream on the named PCM. kAsIs asks for the exact format with ALSA's automatic
// conversions off; kAllowConversion goes through the plug layer. `volume` must outlive the stream.
WaveOutResult OpenAlsaWaveOut(const std::string& pcmName, const WaveFormat& format,
                              LEvent& doneEvent, WaveOpenMode mode,
                              std::shared_ptr<const WaveVolume> volume,
                              std::unique_ptr<WaveOutStream>& stream);

}  // namespace tactivo

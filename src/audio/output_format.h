#pragma once

#include <cstdint>

#include "audio/wave_format.h"

namespace tactivo {

// What the output device opens for a source: 16-bit PCM at the source's rate and channels, in
// buffers of a tenth of a second.

// The wave format the device opens for a rate and channel count (extensible from 3 channels).
WaveFormat OutputWaveFormat(std::int32_t sampleRate, std::uint8_t channels);
// The extensible channel mask for a channel count of 3 or more.
std::uint32_t ChannelMaskFor(std::uint8_t channels);
// Frames per buffer: a tenth of a second, within 20..8192.
std::int32_t BufferFramesFor(std::int32_t sampleRate);

}  // namespace tactivo

/*
 * Derives the 16-bit wave format and buffer size for a source, with plain PCM up to two channels
 * and the extensible form, PCM as its sub-format, above that.
 */
#include "audio/output_format.h"

#include <algorithm>

namespace tactivo {

namespace {

constexpr std::int32_t kMinBufferFrames = 20;
constexpr std::int32_t kMaxBufferFrames = 8192;
constexpr std::int32_t kBuffersPerSecond = 10;

}  // namespace

// From 3 to 8 channels the mask has exactly one bit set per channel, as in 0x60F with six.
std::uint32_t ChannelMaskFor(std::uint8_t channels) {
    switch (channels) {
        case 0: case 1: case 2: return 0;
        case 3: return 0x103;
        case 4: return 0x107;
        case 5: return 0x10F;
        case 6: return 0x60F;
        case 7: return 0x70F;
        case 8: return 0x63F;
        default: return 0x80000000u;
    }
}

WaveFormat OutputWaveFormat(std::int32_t sampleRate, std::uint8_t channels) {
    if (channels == 0) channels = 1;
    WaveFormat format;
    format.formatCode = channels <= 2 ? kWaveFormatPcm : kWaveFormatExtensible;
    format.channels = channels;
    format.sampleRate = static_cast<std::uint32_t>(sampleRate);
    format.bitsPerSample = 16;
    format.blockAlign = static_cast<std::uint16_t>(channels * 2);
    // Six channels at 48000 Hz give 12-byte frames and 576000 bytes a second.
    format.avgBytesPerSecond = format.blockAlign * format.sampleRate;
    if (channels > 2) {
        format.validBitsPerSample = 16;
        format.channelMask = ChannelMaskFor(channels);
        format.subFormat = kWaveFormatPcm;
    }
    return format;
}

// 44100 Hz gives 4410 frames; 96000 Hz would give 9600 and is cut to 8192, about 85 ms.
std::int32_t BufferFramesFor(std::int32_t sampleRate) {
    return std::clamp(sampleRate / kBuffersPerSecond, kMinBufferFrames, kMaxBufferFrames);
}

}  // namespace tactivo

#pragma once

#include <cstdint>
#include <vector>

namespace tactivo {

// Every WAVE format code the program names: the file readers, the output device and the WAVE
// writer of tactivo-cli all take them from here.
inline constexpr std::uint16_t kWaveFormatPcm = 0x0001;
inline constexpr std::uint16_t kWaveFormatMsAdpcm = 0x0002;
inline constexpr std::uint16_t kWaveFormatIeeeFloat = 0x0003;
inline constexpr std::uint16_t kWaveFormatALaw = 0x0006;
inline constexpr std::uint16_t kWaveFormatMuLaw = 0x0007;
inline constexpr std::uint16_t kWaveFormatImaAdpcm = 0x0011;
inline constexpr std::uint16_t kWaveFormatGsm610 = 0x0031;
inline constexpr std::uint16_t kWaveFormatMpegLayer3 = 0x0055;
inline constexpr std::uint16_t kWaveFormatExtensible = 0xFFFE;

// Encodings turned away without trying a decoder.
inline constexpr std::uint16_t kWaveFormatTrueSpeech = 0x0022;  // 34
inline constexpr std::uint16_t kWaveFormatSharpG726 = 0x0045;   // 69
inline constexpr std::uint16_t kWaveFormatSonyScx = 0x0270;     // 624
inline constexpr std::uint16_t kRefusedWaveFormats[] = {kWaveFormatTrueSpeech, kWaveFormatSharpG726,
                                                        kWaveFormatSonyScx};

// Declared data sizes from here up mark a size that was never filled in.
inline constexpr std::uint32_t kUnfilledDataSizeAbove = 0xFFFFFF00;

// The "fmt " record (WAVEFORMATEX layout, with the WAVEFORMATEXTENSIBLE fields after it).
// Read from a file, `extra` holds the extra bytes actually present, at most extraSize of them,
// and a standard extensible record has already been turned into its sub-format's plain code.
// Handed to a wave-out device, the extensible fields count when formatCode is extensible.
struct WaveFormat {
    std::uint16_t formatCode = kWaveFormatPcm;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;  // frames a second
    std::uint32_t avgBytesPerSecond = 0;
    std::uint16_t blockAlign = 0;     // bytes a frame (PCM) or a block (codecs)
    std::uint16_t bitsPerSample = 0;  // the container width
    std::uint16_t extraSize = 0;
    std::vector<std::uint8_t> extra;

    std::uint16_t validBitsPerSample = 0;
    std::uint32_t channelMask = 0;
    std::uint16_t subFormat = 0;  // first word of the sub-format GUID
};

}  // namespace tactivo

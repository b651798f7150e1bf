#pragma once

#include <cstdint>
#include <vector>

namespace tactivo {

// WAVE format codes the readers know by name.
inline constexpr std::uint16_t kWaveFormatPcm = 0x0001;
inline constexpr std::uint16_t kWaveFormatMsAdpcm = 0x0002;
inline constexpr std::uint16_t kWaveFormatIeeeFloat = 0x0003;
inline constexpr std::uint16_t kWaveFormatALaw = 0x0006;
inline constexpr std::uint16_t kWaveFormatMuLaw = 0x0007;
inline constexpr std::uint16_t kWaveFormatImaAdpcm = 0x0011;
inline constexpr std::uint16_t kWaveFormatGsm610 = 0x0031;
inline constexpr std::uint16_t kWaveFormatMpegLayer3 = 0x0055;
inline constexpr std::uint16_t kWaveFormatExtensible = 0xFFFE;

// Declared data sizes from here up mark a size that was never filled in.
inline constexpr std::uint32_t kUnfilledDataSizeAbove = 0xFFFFFF00;

// The "fmt " record (WAVEFORMATEX layout). `extra` holds the extra bytes actually present,
// at most extraSize of them.
struct WaveFormat {
    std::uint16_t formatCode = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t avgBytesPerSecond = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;  // the container width
    std::uint16_t extraSize = 0;
    std::vector<std::uint8_t> extra;
};

}  // namespace tactivo

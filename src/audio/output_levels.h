#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "audio/sound_source.h"

namespace tactivo {

// The arithmetic of the output stage: from the program's levels and internal samples to what
// the device and the level meter take.

// Wave-out volume for a master level: 1 at -48 dB and below, then 1424 a step, at most 65535.
std::uint16_t DeviceVolumeForLevel(std::int8_t level);

// The 16-bit sample of an internal one: (s + 8) >> 4, keeping the low 16 bits (no clipping).
constexpr std::int16_t InternalTo16Bit(Sample sample) {
    // Unsigned addition wraps instead of overflowing; the shift is arithmetic.
    const auto rounded = static_cast<std::int32_t>(static_cast<std::uint32_t>(sample) + 8u);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(rounded >> 4));
}

// InternalTo16Bit over a buffer, vectorised: it runs once per sample on the way out.
void InternalTo16Bit(const Sample* samples, std::int16_t* out, std::size_t count);

// A buffer's level in dB per channel, from its peak internal sample: 20 log10(p / 131072),
// rounded half away from zero, within -127..127 (-127 for silence).
std::int8_t LevelForPeak(std::int32_t peak);

// A channel count byte and one signed level byte per channel.
struct LevelRecord {
    std::uint8_t channels = 0;
    std::array<std::int8_t, 255> levels{};
};

}  // namespace tactivo

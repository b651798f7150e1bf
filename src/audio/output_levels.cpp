#include "audio/output_levels.h"

#include <algorithm>
#include <cmath>

#include "base/for_each_cpu.h"

namespace tactivo {

namespace {

// Master levels at or below this give the lowest volume that is not mute.
constexpr int kVolumeFloorLevel = -48;
constexpr std::int32_t kVolumeStep = 1424;
constexpr std::int32_t kFullChannelVolume = 65535;

// The level meter's reference: an internal sample of 131072 reads as 0 dB.
constexpr double kLevelReference = 131072.0;
constexpr int kLevelFloor = -127;
constexpr int kLevelCeiling = 127;

}  // namespace

std::uint16_t DeviceVolumeForLevel(std::int8_t level) {
    if (level <= kVolumeFloorLevel) return 1;
    return static_cast<std::uint16_t>(
        std::min((level - kVolumeFloorLevel) * kVolumeStep, kFullChannelVolume));
}

TACTIVO_FOR_EACH_CPU void InternalTo16Bit(const Sample* samples, std::int16_t* out, std::size_t count) {
    constexpr std::size_t kBlock = 64;
    std::size_t i = 0;
    for (; i + kBlock <= count; i += kBlock) {
        for (std::size_t k = 0; k < kBlock; ++k) out[i + k] = InternalTo16Bit(samples[i + k]);
    }
    for (; i < count; ++i) out[i] = InternalTo16Bit(samples[i]);
}

std::int8_t LevelForPeak(std::int32_t peak) {
    if (peak <= 0) return static_cast<std::int8_t>(kLevelFloor);
    const long level = std::lround(20.0 * std::log10(peak / kLevelReference));
    return static_cast<std::int8_t>(std::clamp<long>(level, kLevelFloor, kLevelCeiling));
}

}  // namespace tactivo

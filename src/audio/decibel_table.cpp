/*
 * Converts whole decibel levels to 8.24 gains through a table indexed by level + 128, filled on
 * the first call and only read afterwards.
 */
#include "audio/decibel_table.h"

#include <array>
#include <cmath>
#include <limits>

namespace tactivo {

namespace {

constexpr int kLevelCount = 256;
constexpr int kLowestAudibleLevel = -126;

using DecibelTable = std::array<std::int32_t, kLevelCount>;

DecibelTable BuildDecibelTable() {
    DecibelTable table{};
    constexpr double kMaxGain = std::numeric_limits<std::int32_t>::max();
    for (int level = -128; level <= 127; ++level) {
        double gain = 0.0;
        if (level >= kLowestAudibleLevel) {
            gain = std::floor(std::pow(10.0, level * 0.05) * kUnityGain824 + 0.5);
        }
        // Clamped before the cast, since converting a double outside the int32 range is undefined.
        // +43 dB is a factor of about 141, past the 128 that 8.24 can reach.
        table[static_cast<std::size_t>(level + 128)] =
            gain >= kMaxGain ? std::numeric_limits<std::int32_t>::max()
                             : static_cast<std::int32_t>(gain);
    }
    return table;
}

}  // namespace

std::int32_t DecibelGain(std::int8_t levelDb) {
    static const DecibelTable table = BuildDecibelTable();
    return table[static_cast<std::size_t>(levelDb + 128)];
}

}  // namespace tactivo

/*
 * Turns a signed level into a linear device volume, clamped at both ends.
 */
#include "audio/master_level.h"

#include <algorithm>

namespace tactivo {

namespace {
constexpr int kQuietestLevel = -48;
constexpr int kVolumeStep = 1424;
constexpr int kFullVolume = 65535;
constexpr std::uint16_t kQuietestVolume = 1;
}  // namespace

std::uint16_t MasterLevelVolume(std::int8_t level) {
    if (level <= kQuietestLevel) {
        return kQuietestVolume;
    }
    // Level -2 gives 46 * 1424 = 65504; -1 would give 66928, too big for the cast.
    return static_cast<std::uint16_t>(std::min((level - kQuietestLevel) * kVolumeStep, kFullVolume));
}

}  // namespace tactivo

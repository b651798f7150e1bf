/*
 * Converts between a 0..100 trackbar position and a decibel level, and swaps the lowest level for
 * silence on its way to the engine.
 */
#include "ui/frontpanel/volume_level.h"

#include <algorithm>
#include <cmath>

namespace tactivo {

int TrackbarLevelDb(int position) {
    const double level = kVolumeLowestDb + position * kVolumeSpanDb * 0.01;
    const int rounded = static_cast<int>(std::round(level));  // halves away from zero
    return std::clamp(rounded, kVolumeLowestDb, kVolumeHighestDb);
}

std::int8_t LevelToApplyDb(int levelDb) {
    if (levelDb <= kVolumeLowestDb) return kSilenceDb;
    return static_cast<std::int8_t>(levelDb);
}

int TrackbarPosition(int levelDb) {
    const int level = std::clamp(levelDb, kVolumeLowestDb, kVolumeHighestDb);
    // Integer division drops the fraction: -24 dB gives 24 * 100 / 48 = 50.
    return (level - kVolumeLowestDb) * kTrackbarMax / kVolumeSpanDb;
}

}  // namespace tactivo

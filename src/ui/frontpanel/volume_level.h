#pragma once

#include <cstdint>

namespace tactivo {

// The volume trackbar's range against the master level (decibels). The bottom of the range is
// silence: the engine is handed -127, its "off" level, instead.
inline constexpr int kTrackbarMax = 100;
inline constexpr int kVolumeLowestDb = -48;
inline constexpr int kVolumeHighestDb = 0;
inline constexpr int kVolumeSpanDb = 48;
inline constexpr std::int8_t kSilenceDb = -127;

// Trackbar position 0..100 to a level, rounded to the nearest decibel (halves away from zero)
// and clamped to the range.
int TrackbarLevelDb(int position);

// What the engine is given for a level chosen on the trackbar.
std::int8_t LevelToApplyDb(int levelDb);

// Where the trackbar shows a level the engine reports; -127 shows at the bottom.
int TrackbarPosition(int levelDb);

}  // namespace tactivo

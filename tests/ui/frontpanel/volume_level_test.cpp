/*
 * Checks by table how trackbar positions from 0 to 100 map to levels in dB and back, and where a
 * level turns into silence.
 */
#include "ui/frontpanel/volume_level.h"

#include <gtest/gtest.h>

namespace tactivo {
namespace {

// Each position below 100 takes off 0.48 dB, and the sum is rounded to a whole level. A level of
// -48 is applied as -127.
TEST(VolumeTrackbar, PositionsMapToLevelsAndTheBottomIsSilence) {
    struct { int position; int level; int applied; } cases[] = {
        {100, 0, 0},      // top: full level
        {50, -24, -24},
        {99, 0, 0},       // -0.48 rounds to 0
        {98, -1, -1},     // -0.96
        {1, -48, -127},   // -47.52 rounds to -48: already silence
        {2, -47, -47},    // -47.04
        {0, -48, -127},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrackbarLevelDb(c.position), c.level) << "position " << c.position;
        EXPECT_EQ(LevelToApplyDb(TrackbarLevelDb(c.position)), c.applied) << "position " << c.position;
    }
}

TEST(VolumeTrackbar, ReportedLevelsShowAtTheirPlace) {
    // Not an exact inverse: 97 and 98 both read as -1 (-1.44 and -0.96), yet -1 shows at 97.
    // Levels beyond either end stay at 0 or 100.
    struct { int level; int position; } cases[] = {
        {0, 100}, {-24, 50}, {-47, 2}, {-48, 0}, {-127, 0}, {-128, 0}, {12, 100}, {-1, 97},
    };
    for (const auto& c : cases) EXPECT_EQ(TrackbarPosition(c.level), c.position) << c.level << " dB";
}

}  // namespace
}  // namespace tactivo

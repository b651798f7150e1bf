#include "engine/rhythm_timing.h"

#include <gtest/gtest.h>

namespace tactivo {
namespace {

TEST(RhythmTimingTest, PlayableLengthIsAtMostHalfTheClickInterval) {
    struct Case {
        std::int32_t soundFrames, clickFrames, played;
    } cases[] = {
        {13230, 44100, 13230},  // 300 ms at 60 bpm plays whole
        {13230, 1181, 590},     // at 280 bpm / 8 it is cut
        {500, 1001, 500},
        {501, 1001, 500},
        {0, 1000, 0},           // an empty sound leaves the interval silent
        {5, 1, 0},              // so does an interval of a single frame
        {-1, 1000, 0},
        {100, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlayableLength(c.soundFrames, c.clickFrames), c.played)
            << c.soundFrames << " in " << c.clickFrames;
    }
}

TEST(RhythmTimingTest, NoTempoOrNoSubdivisionNeverDividesByZero) {
    EXPECT_EQ(SamplesPerBeat(44100, 0), 0);
    EXPECT_EQ(SamplesPerBeat(44100, -3), 0);
    EXPECT_EQ(SamplesPerClick(28760, 0), 28760);
}

}  // namespace
}  // namespace tactivo

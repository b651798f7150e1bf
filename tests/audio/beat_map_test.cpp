/*
 * Tests how a BeatMap accepts bars, given as beat frames plus a length, and tells which bar and
 * beat a frame falls on. Bars are appended first, ContinueSteadily may then lay an even grid past
 * them, and At answers for frames inside, before and beyond the table.
 */
#include "audio/beat_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tactivo {
namespace {

// One map serves all cases, so each refusal must leave the bar taken first intact. Beats must
// start at 0 and rise strictly, with the last before the bar's end: {0, 10, 20} passes with 30
// frames but not with 20.
TEST(BeatMapTest, RefusesBarsThatCannotBeCountedAndKeepsTheOthers) {
    struct Case {
        std::string name;
        std::vector<std::int64_t> beats;
        std::int64_t frames;
        std::int32_t beatType;
        double bpm;
        bool taken;
    } cases[] = {
        {"a bar of three", {0, 10, 20}, 30, 4, 120.0, true},
        {"no beats", {}, 30, 4, 120.0, false},
        {"not from its first frame", {5, 10, 20}, 30, 4, 120.0, false},
        {"a beat of no frames", {0, 10, 10}, 30, 4, 120.0, false},
        {"a last beat of no frames", {0, 10, 20}, 20, 4, 120.0, false},
        {"no beat type", {0, 10, 20}, 30, 0, 120.0, false},
        {"no tempo", {0, 10, 20}, 30, 4, 0.0, false},
    };
    BeatMap map;
    std::size_t taken = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(map.AppendBar(c.beats, c.frames, c.beatType, c.bpm), c.taken) << c.name;
        if (c.taken) ++taken;
        EXPECT_EQ(map.BarCount(), taken) << c.name;
    }
    EXPECT_EQ(map.TableFrames(), 30);
}

TEST(BeatMapTest, AGridThatDoesNotFitTheBarsLeavesTheLastBarRepeating) {
    BeatMap map;
    // Beats 31/3 frames apart, rounded: 10.33 gives 10 and 20.67 gives 21. Two such bars fill
    // frames 0 to 61.
    const std::vector<std::int64_t> beats{0, 10, 21};
    ASSERT_TRUE(map.AppendBar(beats, 31, 4, 100.0));
    ASSERT_TRUE(map.AppendBar(beats, 31, 4, 100.0));
    struct Grid {
        std::size_t origin;
        std::int64_t num, den;
        bool steady;
    } grids[] = {
        {0, 31, 3, true},   // beats at round(n * 31 / 3): 0 10 21 31 41 52 62
        {1, 31, 3, true},
        {0, 10, 1, false},  // 0 10 20: not the bars' beats
        {2, 31, 3, false},  // no such bar
        {0, 31, 0, false},
    };
    // The same map goes through all grids, so a refused one must also end the steadiness an
    // earlier one set.
    for (const Grid& g : grids) {
        EXPECT_EQ(map.ContinueSteadily(g.origin, g.num, g.den), g.steady) << g.origin << " " << g.num;
        EXPECT_EQ(map.IsSteady(), g.steady);
        // Either way bar 3 starts where the bars go on.
        EXPECT_EQ(map.At(62).bar, 3);
        // Last frame of bar 2, which starts at 31: 61 - 31 = 30 lies past the beat at 21, hence
        // beat 3.
        EXPECT_EQ(map.At(61).bar, 2);
        EXPECT_EQ(map.At(61).beat, 3);
    }
}

TEST(BeatMapTest, AnEmptyMapAndFramesBeforeTheFirstCountFromTheStart) {
    EXPECT_EQ(BeatMap().At(12345), BeatPosition{});
    BeatMap map;
    const std::vector<std::int64_t> beats{0, 100};
    ASSERT_TRUE(map.AppendBar(beats, 200, 8, 180.0));
    // Answered as frame 0 would be: bar 1, beat 1, with the bar's own 2 beats, beat type 8 and
    // tempo 180.
    EXPECT_EQ(map.At(-50), (BeatPosition{1, 1, 0, 2, 8, 180.0, 0.0}));
}

}  // namespace
}  // namespace tactivo

/*
 * Checks the arithmetic that turns tempo and subdivision into frames, and playback time back into
 * beats. SamplesPerBeat feeds SamplesPerClick, and the whole-frame click interval feeds
 * HeardBeatOf, so the heard beat includes what rounding took away. FirstMsOfBeat and HeardBeatAt
 * must then agree on where each beat begins.
 */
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
    // Without a subdivision the click is as long as the whole beat.
    EXPECT_EQ(SamplesPerClick(28760, 0), 28760);
}

TEST(RhythmTimingTest, TheHeardBeatIsTheClickGridNotTheNominalTempo) {
    struct Case {
        std::int32_t bpm, subdivisions;
        std::uint64_t frames;
    } cases[] = {
        {92, 1, 28760},
        {92, 3, 28758},   // 9586 x 3, not 28760.87
        {177, 8, 14944},  // 1868 x 8, not 14949.15
        {280, 8, 9448},   // 1181 x 8, not 9450
    };
    for (const auto& c : cases) {
        // At 177 bpm the beat is cut to 14949 frames and an eighth of it to 1868, so eight clicks
        // last 14944 frames. The five frames lost in each beat would add up if the nominal tempo
        // were used.
        const std::int32_t perClick = SamplesPerClick(SamplesPerBeat(44100, c.bpm), c.subdivisions);
        const HeardBeat beat = HeardBeatOf(perClick, c.subdivisions, 44100);
        EXPECT_EQ(beat.frames, c.frames) << c.bpm << " x " << c.subdivisions;
        EXPECT_DOUBLE_EQ(beat.PeriodMs(), c.frames * 1000.0 / 44100);
    }
}

TEST(RhythmTimingTest, EachBeatBeginsAtItsFirstMillisecondHoweverLateInThePlayback) {
    const HeardBeat beats[] = {HeardBeatOf(9586, 3, 44100), HeardBeatOf(1868, 8, 44100),
                               HeardBeatOf(48000, 1, 48000), HeardBeatOf(1181, 8, 22050)};
    // Up to more than a day of beats: the count stays whole frames, so nothing drifts.
    for (const HeardBeat& beat : beats) {
        // Starts at 1 because the millisecond before the beat is looked up as well, and for beat 0
        // that unsigned value would wrap round.
        for (std::uint64_t index : {1ull, 2ull, 7ull, 1770ull, 99999ull, 400001ull}) {
            const std::uint64_t firstMs = FirstMsOfBeat(beat, index);
            const double exactMs = static_cast<double>(index) * beat.PeriodMs();
            // The first millisecond is the exact time rounded up. For 28758 frames at 44100 Hz,
            // beat 1 begins at 652.1 ms, so its first whole millisecond is 653, and 652 still
            // belongs to beat 0. The small allowance covers floating-point error where the exact
            // time is itself a whole millisecond.
            EXPECT_GE(static_cast<double>(firstMs) + 1e-6, exactMs);
            EXPECT_LT(static_cast<double>(firstMs), exactMs + 1.0);
            EXPECT_EQ(HeardBeatAt(beat, firstMs).beat, index) << beat.frames << " beat " << index;
            EXPECT_EQ(HeardBeatAt(beat, firstMs - 1).beat, index - 1) << beat.frames << " beat " << index;
            EXPECT_NEAR(HeardBeatAt(beat, firstMs).msIntoBeat, static_cast<double>(firstMs) - exactMs, 1e-6);
        }
    }
}

TEST(RhythmTimingTest, AnUnknownBeatStaysAtTheFirst) {
    // No frames, no rate, and a record never filled in: each would otherwise mean a division by
    // zero. The beat then stays 0 at whatever time is asked for.
    for (const HeardBeat& beat : {HeardBeatOf(0, 1, 44100), HeardBeatOf(9586, 3, 0), HeardBeat{}}) {
        EXPECT_FALSE(beat.IsKnown());
        EXPECT_EQ(HeardBeatAt(beat, 123456).beat, 0u);
        EXPECT_EQ(beat.PeriodMs(), 0.0);
    }
}

}  // namespace
}  // namespace tactivo

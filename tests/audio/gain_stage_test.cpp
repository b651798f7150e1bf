/*
 * Checks the gain stage that LAmplifyEffect puts around a source: its factor, its claimed peak,
 * its arithmetic and its forwarding. Each level goes through DecibelGain to an 8.24 gain, which
 * the stage holds as a Q9 factor with 512 as unity. Samples are multiplied by that factor and
 * floored back to the internal scale.
 */
#include <gtest/gtest.h>

#include <vector>

#include "audio/amplify_effect.h"
#include "audio/chain_fixtures.h"
#include "audio/decibel_table.h"
#include "audio/gain_source.h"

namespace tactivo {
namespace {

using test::BufferSource;

constexpr std::int32_t kFullScale = kFullScale16Internal;

SourceRef Amplified(int levelDb, const SourceRef& inner) {
    return test::Applied(LAmplifyEffect(DecibelGain(static_cast<std::int8_t>(levelDb))), inner);
}

TEST(GainStageTest, LevelsGiveTheirQ9Factors) {
    struct Case {
        int levelDb;
        std::int32_t gainQ9;
    } cases[] = {
        {0, 512}, {-6, 256}, {6, 1021}, {-54, 1}, {-55, 0}, {-127, 0}, {-128, 0}, {43, 65535},
    };
    for (const auto& c : cases) {
        SourceRef stage = Amplified(c.levelDb, MakeSource<BufferSource>(44100, 1,
                                                                        std::vector<Sample>{}, 100));
        EXPECT_EQ(test::StageAs<LGainSource>(stage).GainQ9(), c.gainQ9) << c.levelDb << " dB";
    }
}

// A raised level claims the same fixed 2097152 at 1 dB as at 12 dB, not the peak times the gain; a
// lowered one keeps the claim of its input.
TEST(GainStageTest, OnlyARaisedLevelClaimsAHigherPeak) {
    struct Case {
        int levelDb;
        std::int32_t peak;
    } cases[] = {{0, kFullScale}, {-6, kFullScale}, {1, 2097152}, {12, 2097152}};
    for (const auto& c : cases) {
        SourceRef stage = Amplified(c.levelDb, MakeSource<BufferSource>(44100, 1,
                                                                        std::vector<Sample>{},
                                                                        kFullScale));
        EXPECT_EQ(stage->Peak(), c.peak) << c.levelDb << " dB";
    }
}

// Flooring differs from truncation for negative samples: at -6 dB, 3 * 256 / 512 = 1.5 gives 1,
// but -3 gives -2.
TEST(GainStageTest, ScalesEverySampleFlooringTheProduct) {
    const std::vector<Sample> input = {kFullScale, -kFullScale, 1, -1, 3, -3, 0, 1000};
    struct Case {
        int levelDb;
        std::vector<Sample> want;
    } cases[] = {
        {0, input},  // unity leaves every sample bit-identical
        {-6, {262136, -262136, 0, -1, 1, -2, 0, 500}},
        {6, {1045472, -1045473, 1, -2, 5, -6, 0, 1994}},
        {-127, {0, 0, 0, 0, 0, 0, 0, 0}},
        {-60, {0, 0, 0, 0, 0, 0, 0, 0}},
        // Loud enough to overflow a 32-bit product.
        {43, {67105792, -67105793, 127, -128, 383, -384, 0, 127998}},
    };
    for (const auto& c : cases) {
        SourceRef stage = Amplified(c.levelDb, MakeSource<BufferSource>(44100, 2, input, kFullScale));
        EXPECT_EQ(test::ReadAll(*stage, 4), c.want) << c.levelDb << " dB";
    }
}

TEST(GainStageTest, ForwardsPositionLengthAndSeekToItsSound) {
    SourceRef stage = Amplified(-6, MakeSource<BufferSource>(8000, 1, std::vector<Sample>(50, 64),
                                                             kFullScale));
    EXPECT_EQ(stage->SampleRate(), 8000);
    EXPECT_EQ(stage->GetLength(), 50);
    stage->Seek(48);
    // Two frames are left at 48 of 50, halved from 64 to 32; the other two are silence.
    EXPECT_EQ(test::ReadAll(*stage, 4), (std::vector<Sample>{32, 32, 0, 0}));
    EXPECT_EQ(stage->GetPosition(), 52);
}

TEST(GainStageTest, AnUnusableSoundMakesAnUnusableStage) {
    SourceRef stage = Amplified(0, SourceRef::Empty());
    EXPECT_EQ(stage->Status(), kSourceInnerUnusable);
}

}  // namespace
}  // namespace tactivo

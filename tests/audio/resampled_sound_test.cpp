/*
 * Checks that converting a sound to another sample rate keeps its pitch, length, channel
 * separation and level. A short recorded tone is opened, converted and read back, then measured by
 * zero crossings, peak and, where a reference exists, correlation with sox's output. Other tests
 * cover the sounds that come back unconverted, the level that survives amplifying and resampling,
 * and the rounding of frame counts.
 */
#include "audio/resampled_sound.h"

#include <gtest/gtest.h>

#include "audio/amplify_effect.h"
#include "audio/chain_fixtures.h"
#include "audio/decibel_table.h"
#include "audio/gain_source.h"
#include "audio/sound_file.h"
#include "audio/wave_bytes.h"
#include "support/signal_measures.h"

namespace tactivo {
namespace {

constexpr char kAccent[] = "accent_1500hz_44k.wav";  // 1500 Hz, 2205 frames at 44.1 kHz
constexpr double kAccentHz = 1500;

struct RateCase {
    std::int32_t rate;
    // The accent's 2205 frames scaled by rate / 44100 and rounded: 22050 Hz gives 1102.5, so 1103.
    std::int32_t frames;        // 50 ms at the rate
    const char* soxReference;   // sox's own conversion, or null
};

class ResampledAccentTest : public testing::TestWithParam<RateCase> {};

TEST_P(ResampledAccentTest, KeepsPitchAndLengthAndMatchesSox) {
    const RateCase& c = GetParam();
    const SourceRef accent = OpenSoundFile(test::U16(test::Fixture(kAccent)));
    ASSERT_EQ(accent->SampleRate(), 44100);
    ASSERT_EQ(accent->GetLength(), 2205);

    const SourceRef resampled = ResampleSound(accent, c.rate);
    ASSERT_TRUE(resampled->IsUsable());
    EXPECT_EQ(resampled->SampleRate(), c.rate);
    EXPECT_EQ(resampled->Channels(), 1);
    EXPECT_EQ(resampled->GetLength(), c.frames);

    // Reading starts from wherever the source stands, so the position is set first to cover the
    // whole sound.
    resampled->Seek(0);
    const std::vector<Sample> samples = test::ReadFrames(*resampled, c.frames);
    // Two crossings a cycle over the 50 ms: within a cycle of the accent's own pitch.
    const double hz = test::ZeroCrossings(samples) / 2.0 / (static_cast<double>(c.frames) / c.rate);
    // 1500 Hz over 50 ms is 75 cycles or 150 crossings. One cycle more or less shifts the result
    // by 1 / 0.05 = 20 Hz, which is the tolerance.
    EXPECT_NEAR(hz, kAccentHz, 20) << "at " << c.rate;
    Sample peak = 0;
    for (Sample s : samples) peak = std::max(peak, std::abs(s));
    // The peak has to describe the converted samples exactly. A value carried over from the
    // original would differ as soon as filtering moves the highest sample.
    EXPECT_EQ(resampled->Peak(), peak);

    if (c.soxReference) {
        const std::vector<Sample> reference = test::ReferenceSamples(c.soxReference);
        EXPECT_EQ(reference.size(), samples.size());
        // Two good filters differ slightly in their samples, so the shape is compared and not each
        // value.
        EXPECT_GE(test::Correlation(samples, reference), 0.995) << "at " << c.rate;
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, ResampledAccentTest,
                         testing::Values(RateCase{48000, 2400, "accent_1500hz_48000.ref.raw"},
                                         RateCase{96000, 4800, "accent_1500hz_96000.ref.raw"},
                                         RateCase{22050, 1103, nullptr},
                                         RateCase{8000, 400, nullptr}),
                         [](const testing::TestParamInfo<RateCase>& info) {
                             return "To" + std::to_string(info.param.rate);
                         });

TEST(ResampleSoundTest, StereoChannelsStayApart) {
    // Left a 1 kHz square-ish tone, right silent: the right must stay silent.
    std::vector<Sample> frames;
    for (int i = 0; i < 441; ++i) {
        // The sign flips every 22 frames, so a cycle is 44 frames, about 1002 Hz. The flips fall
        // at frames 22, 44 and so on up to 440, which makes 20 crossings that the converted left
        // channel must keep.
        frames.push_back((i / 22) % 2 == 0 ? 100000 : -100000);
        frames.push_back(0);
    }
    const SourceRef stereo = KeepDecoded(MakeSource<test::BufferSource>(44100, 2, frames, 100000));
    const SourceRef resampled = ResampleSound(stereo, 48000);
    ASSERT_EQ(resampled->GetLength(), 480);
    resampled->Seek(0);
    const std::vector<Sample> out = test::ReadFrames(*resampled, 480);
    Sample rightPeak = 0;
    // Samples are interleaved, so the odd indexes are the right channel.
    for (std::size_t i = 1; i < out.size(); i += 2) rightPeak = std::max(rightPeak, std::abs(out[i]));
    EXPECT_LE(rightPeak, 16);  // below one 16-bit step
    EXPECT_EQ(test::ZeroCrossings(out, 2, 0), test::ZeroCrossings(frames, 2, 0));
}

TEST(ResampleSoundTest, LeavesAloneWhatNeedsNoConversionOrCannotHaveOne) {
    const SourceRef accent = OpenSoundFile(test::U16(test::Fixture(kAccent)));
    // Comparing pointers shows that the same object comes back, not an equal copy.
    EXPECT_EQ(ResampleSound(accent, 44100).get(), accent.get()) << "already at the rate";
    EXPECT_EQ(ResampleSound(accent, 0).get(), accent.get()) << "no rate";
    const SourceRef missing = OpenSoundFile(u"/nonexistent/accent.wav");
    EXPECT_EQ(ResampleSound(missing, 48000).get(), missing.get()) << "unusable";
    const SourceRef empty = KeepDecoded(MakeSource<test::BufferSource>(44100, 1, std::vector<Sample>{}, 0));
    EXPECT_EQ(ResampleSound(empty, 48000).get(), empty.get()) << "no frames";
}

TEST(SoundLevelTest, ASoundTellsTheLevelItWasMadeAtAlsoOnceResampled) {
    const SourceRef accent = OpenSoundFile(test::U16(test::Fixture(kAccent)));
    const auto levelled = [](const SourceRef& sound, std::int8_t db) {
        SourceRef out;
        // Apply delivers its result through the first argument, which starts out empty. Wrapping
        // it lets the calls below be nested.
        LAmplifyEffect(DecibelGain(db)).Apply(out, sound);
        return out;
    };
    struct Case {
        const char* name;
        SourceRef sound;
        float level;
    } cases[] = {
        {"as recorded", accent, 1.0f},
        {"-6 dB", levelled(accent, -6), 0.5012f},
        {"+6 dB", levelled(accent, 6), 1.9953f},
        {"-6 dB twice", levelled(levelled(accent, -6), -6), 0.2512f},
        {"-6 dB resampled", ResampleSound(levelled(accent, -6), 48000), 0.5012f},
        {"-36 dB resampled", ResampleSound(levelled(accent, -36), 96000), 0.0158f},
    };
    for (const Case& c : cases) EXPECT_NEAR(SoundLevelOf(*c.sound), c.level, 0.002f) << c.name;
}

TEST(ResampledLengthTest, RoundsToTheNearestFrame) {
    struct Case {
        std::int32_t frames, from, to, want;
    };
    // Covers rounding down to nothing (1 * 8000 / 96000 is 0.08), rounding 2.18 to 2, and a source
    // rate of 0, which gives 0 instead of a division. The last case would be 24 times too large
    // for 32 bits and stays at the maximum.
    for (const Case& c : {Case{2205, 44100, 48000, 2400}, Case{2205, 44100, 22050, 1103},
                          Case{1, 96000, 8000, 0}, Case{1, 44100, 96000, 2}, Case{0, 44100, 48000, 0},
                          Case{100, 0, 48000, 0}, Case{0x7FFFFFFF, 8000, 192000, 0x7FFFFFFF}}) {
        EXPECT_EQ(ResampledLength(c.frames, c.from, c.to), c.want) << c.frames << " " << c.from << "->" << c.to;
    }
}

}  // namespace
}  // namespace tactivo

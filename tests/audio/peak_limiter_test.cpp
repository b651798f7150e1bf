/*
 * Checks a limiter that delays its input by three windows so it can lower the gain before a loud
 * window comes out. Samples go from a buffer source through the limiter, and the tests compare
 * what is read with what was put in. The first read or seek primes the look-ahead; from then on
 * the inner source runs ahead, and position queries have to subtract the frames held back. Signals
 * within the threshold must pass unchanged, and louder ones must stay within it apart from a small
 * rounding margin.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "audio/chain_fixtures.h"
#include "audio/peak_limiter_effect.h"
#include "audio/peak_limiter_source.h"

namespace tactivo {
namespace {

using test::BufferSource;
using test::ReadAll;

constexpr std::int32_t kThreshold = kFullScale16Internal;  // what the player limits to
// Declared as the source's peak to make the effect insert a limiter. The samples themselves may be
// quieter or far louder.
constexpr std::int32_t kLoudPeak = 4 * kThreshold;

SourceRef Limited(const SourceRef& inner) {
    return test::Applied(LPeakLimiterEffect(kThreshold), inner);
}

// The fixed seed makes a failure repeatable. The range is symmetric and includes both ends, so the
// most negative 32-bit value does not occur.
std::vector<Sample> RandomSamples(std::size_t count, std::int32_t magnitude, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<Sample> value(-magnitude, magnitude);
    std::vector<Sample> samples(count);
    for (auto& s : samples) s = value(random);
    return samples;
}

TEST(PeakLimiterTest, OnlyASourceThatCanExceedTheThresholdIsWrapped) {
    SourceRef quiet = MakeSource<BufferSource>(44100, 1, std::vector<Sample>{}, kThreshold);
    // The same object comes back, so a source that cannot exceed the threshold costs no extra
    // stage or delay.
    EXPECT_EQ(Limited(quiet).get(), quiet.get());

    SourceRef loud = MakeSource<BufferSource>(44100, 1, std::vector<Sample>{}, kThreshold + 1);
    SourceRef limited = Limited(loud);
    EXPECT_NE(limited.get(), loud.get());
    EXPECT_EQ(limited->Peak(), kThreshold);
    EXPECT_EQ(test::StageAs<LPeakLimiterSource>(limited).LookAheadFrames(), 3 * test::StageAs<LPeakLimiterSource>(limited).WindowFrames());
}

TEST(PeakLimiterTest, WindowFollowsTheSampleRateWithinItsLimits) {
    struct Case {
        std::int32_t rate;
        // The window is rate / 35, rounded down, between 16 and 8192: 8000 gives 228, 300 would
        // give 8 and is raised to 16, and 400000 would give 11428 and is cut to 8192.
        std::int32_t windowFrames;
    } cases[] = {{44100, 1260}, {8000, 228}, {48000, 1371}, {300, 16}, {96000, 2742},
                 {560, 16}, {595, 17}, {400000, 8192}};
    for (const auto& c : cases) {
        EXPECT_EQ(LPeakLimiterSource::WindowFramesFor(c.rate), c.windowFrames) << c.rate;
    }
    LPeakLimiterSource limiter(MakeSource<BufferSource>(44100, 2, std::vector<Sample>{}, kLoudPeak),
                               kThreshold);
    EXPECT_EQ(limiter.WindowFrames(), 1260);
    EXPECT_EQ(limiter.LookAheadFrames(), 3780);
}

TEST(PeakLimiterTest, ReportsTheFramesItHoldsBack) {
    LPeakLimiterSource limiter(MakeSource<BufferSource>(8000, 1, std::vector<Sample>(5000, 7),
                                                        kLoudPeak),
                               kThreshold);
    const std::int32_t w = limiter.WindowFrames();
    // A value no answer should produce, so an untouched output would show.
    std::int32_t value = -1;
    ASSERT_TRUE(limiter.Query(kQueryLookAhead, value));
    EXPECT_EQ(value, 0) << "nothing is held before priming";

    // Seeking primes the limiter, which reads three windows: 684 frames at 8000 Hz, where a window
    // is 228.
    limiter.Seek(0);
    ASSERT_TRUE(limiter.Query(kQueryLookAhead, value));
    EXPECT_EQ(value, 3 * w);

    ReadAll(limiter, w);
    ASSERT_TRUE(limiter.Query(kQueryLookAhead, value));
    EXPECT_EQ(value, 2 * w) << "the oldest window is spent";

    ReadAll(limiter, 5);  // the next window is read in first
    ASSERT_TRUE(limiter.Query(kQueryLookAhead, value));
    // Reading the next window brings the count back to 684, and handing out five frames leaves
    // 679.
    EXPECT_EQ(value, 3 * w - 5);

    // This query adds to the value passed in: 1000 becomes 1679.
    value = 1000;
    EXPECT_TRUE(limiter.Query(kQueryHeldBackPosition, value));
    EXPECT_EQ(value, 1000 + 3 * w - 5);

    EXPECT_FALSE(limiter.Query(9, value)) << "unknown codes go to the inner source";
}

TEST(PeakLimiterTest, PositionIsTheNextFrameItOutputs) {
    LPeakLimiterSource limiter(MakeSource<BufferSource>(8000, 2, std::vector<Sample>(4000, 1),
                                                        kLoudPeak),
                               kThreshold);
    EXPECT_EQ(limiter.GetPosition(), 0);
    std::int32_t position = 0;
    // The sizes fall just below, on and just above the window of 228, and 700 spans several
    // windows. Together they make 1493 frames, within the 2000 available.
    for (std::int32_t chunk : {1, 100, 227, 228, 229, 700, 8}) {
        ReadAll(limiter, chunk);
        position += chunk;
        EXPECT_EQ(limiter.GetPosition(), position) << "after " << chunk;
    }
    limiter.Seek(300);
    EXPECT_EQ(limiter.GetPosition(), 300);
}

// An inner stage whose frames are half the limiter's: the held-back count is asked to translate.
class HalfRateFrames : public BufferSource {
public:
    using BufferSource::BufferSource;
    bool Query(std::int32_t code, std::int32_t& value) override {
        // Other codes are refused, so the limiter gets an answer for the translation alone.
        if (code != kQueryTranslateFrames) return false;
        value /= 2;
        return true;
    }
};

TEST(PeakLimiterTest, HeldBackFramesAreTranslatedByTheInnerSource) {
    LPeakLimiterSource limiter(MakeSource<HalfRateFrames>(8000, 1, std::vector<Sample>(4000, 1),
                                                          kLoudPeak),
                               kThreshold);
    ReadAll(limiter, 100);
    // Inner position 3W, held back 3W - 100 limiter frames = (3W - 100) / 2 inner frames.
    const std::int32_t w = limiter.WindowFrames();
    // With a window of 228 the inner source stands at 684 and 584 limiter frames are held back,
    // which are 292 inner frames, so the position is 392.
    EXPECT_EQ(limiter.GetPosition(), 3 * w - (3 * w - 100) / 2);
}

TEST(PeakLimiterTest, SignalWithinTheThresholdPassesBitExact) {
    struct Case {
        std::int32_t rate;
        int channels;
    } cases[] = {{44100, 2}, {8000, 1}, {300, 6}};
    for (const auto& c : cases) {
        const std::int32_t frames = 20000;
        auto input = RandomSamples(static_cast<std::size_t>(frames) * c.channels, kThreshold, 11);
        // Samples exactly at the threshold, in both signs, must not trigger any reduction.
        input[17] = kThreshold;
        input[18] = -kThreshold;
        SourceRef limited = Limited(MakeSource<BufferSource>(c.rate, c.channels, input, kLoudPeak));
        EXPECT_EQ(ReadAll(*limited, frames, 1000), input) << c.rate << " Hz";
    }
}

TEST(PeakLimiterTest, LoudRandomSignalNeverExceedsTheThreshold) {
    struct Case {
        std::int32_t rate;
        int channels;
        std::int32_t magnitude;
        // Reads of 8192 frames span several windows, while reads of one frame split every window.
        // Neither may change the limit.
        std::int32_t chunkFrames;
    } cases[] = {
        {44100, 2, 2 * kThreshold, 4410},
        {44100, 1, 100 * kThreshold, 8192},
        {8000, 2, kThreshold + 50, 1},
        {300, 3, 2147483647, 37},
    };
    for (const auto& c : cases) {
        const std::int32_t frames = 30000;
        auto input = RandomSamples(static_cast<std::size_t>(frames) * c.channels, c.magnitude, 5);
        // The declared peak stays at four times the threshold even where the samples reach a
        // hundred times it, so the gain has to come from the samples themselves.
        SourceRef limited = Limited(MakeSource<BufferSource>(c.rate, c.channels, input, kLoudPeak));
        const auto output = ReadAll(*limited, frames, c.chunkFrames);
        for (std::size_t i = 0; i < output.size(); ++i) {
            // The split multiply floors its partial products: a negative sample may land two
            // below the threshold, a positive one never above it.
            ASSERT_LE(output[i], kThreshold) << c.rate << " Hz, sample " << i;
            ASSERT_GE(output[i], -kThreshold - 2) << c.rate << " Hz, sample " << i;
        }
    }
}

// One loud sample among quiet ones, wherever it falls in its window (the peak scan works in
// blocks and finishes a window's remainder on its own), is still seen.
TEST(PeakLimiterTest, ALoneLoudSampleIsFoundAnywhereInItsWindow) {
    constexpr std::int32_t rate = 44100;
    const std::int32_t w = LPeakLimiterSource::WindowFramesFor(rate);
    // A window is 1260 frames here. The offsets cover its two ends and both sides of 256 and 1024.
    const std::int32_t offsets[] = {0, 1, 255, 256, 1023, 1024, w - 2, w - 1};
    // The last value is the most negative 32-bit integer, whose magnitude does not fit the same
    // type. It is written as a subtraction because 2147483648 is not an int literal.
    const Sample spikes[] = {kLoudPeak, -kLoudPeak, -2147483647 - 1};
    for (const std::int32_t offset : offsets) {
        for (const Sample spike : spikes) {
            std::vector<Sample> input(static_cast<std::size_t>(8 * w), kThreshold / 4);
            // The spike lies in window 4 of 8, with quiet windows before and after it.
            input[static_cast<std::size_t>(4 * w + offset)] = spike;
            SourceRef limited = Limited(MakeSource<BufferSource>(rate, 1, input, kLoudPeak));
            const auto output = ReadAll(*limited, 8 * w, 441);
            const Sample heard = output[static_cast<std::size_t>(4 * w + offset)];
            EXPECT_LE(heard, kThreshold) << "offset " << offset << ", spike " << spike;
            EXPECT_GE(heard, -kThreshold - 2) << "offset " << offset << ", spike " << spike;
        }
    }
}

// A square wave: loud windows, then quiet ones, at a rate whose window is 16 frames.
TEST(PeakLimiterTest, GainDropsBeforeALoudWindowAndRecoversGradually) {
    constexpr std::int32_t w = 16;
    constexpr std::int32_t quiet = kThreshold / 2;
    constexpr std::int32_t loud = 2 * kThreshold;
    std::vector<Sample> input;
    auto square = [&](std::int32_t amplitude, std::int32_t windows) {
        // The sign flips every frame while the magnitude stays constant, so the magnitude of the
        // output shows the gain directly.
        for (std::int32_t f = 0; f < windows * w; ++f) input.push_back(f % 2 ? -amplitude : amplitude);
    };
    // Windows 0 to 3 are quiet, 4 to 7 loud and 8 to 19 quiet again.
    square(quiet, 4);
    square(loud, 4);
    square(quiet, 12);
    SourceRef limited = Limited(MakeSource<BufferSource>(300, 1, input, kLoudPeak));
    const auto output = ReadAll(*limited, static_cast<std::int32_t>(input.size()));

    // Windows 0 and 1 are untouched; 2 and 3 ramp down ahead of the loud part.
    for (std::int32_t f = 0; f < 2 * w; ++f) ASSERT_EQ(output[f], input[f]) << f;
    EXPECT_LT(std::abs(output[3 * w - 1]), quiet);
    // The loud part needs a gain of one half, which takes the quiet level to a quarter of the
    // threshold. The bound of 3/5 allows for a ramp that has not quite arrived.
    EXPECT_LT(std::abs(output[4 * w - 1]), quiet * 3 / 5) << "nearly at the loud part's gain";
    for (std::int32_t f = 4 * w; f < 8 * w; ++f) ASSERT_LE(std::abs(output[f]), kThreshold) << f;

    // After the loud part the gain climbs back frame by frame, without a jump to unity.
    std::int32_t previous = std::abs(output[8 * w]);
    EXPECT_LT(previous, quiet);
    for (std::int32_t f = 8 * w + 1; f < 20 * w; ++f) {
        const std::int32_t magnitude = std::abs(output[f]);
        ASSERT_GE(magnitude, previous) << f;
        // The gain may rise by at most an eighth of unity per frame, which rules out a sudden
        // jump.
        ASSERT_LE(magnitude - previous, quiet / 8) << f;
        previous = magnitude;
    }
    EXPECT_EQ(output.back(), input.back()) << "back at unity once the loud part is out of reach";
}

TEST(PeakLimiterTest, SeekPrimesFromTheNewPosition) {
    std::vector<Sample> input(3000);
    // Each sample equals its frame number, so the output shows where it was read.
    for (std::size_t i = 0; i < input.size(); ++i) input[i] = static_cast<Sample>(i);
    SourceRef limited = Limited(MakeSource<BufferSource>(8000, 1, input, kLoudPeak));
    ReadAll(*limited, 500);
    // Windows read ahead for the old position are still held here. If the seek kept them, the next
    // output would continue from 500.
    limited->Seek(1000);
    const auto output = ReadAll(*limited, 3);
    EXPECT_EQ(output, (std::vector<Sample>{1000, 1001, 1002}));
}

}  // namespace
}  // namespace tactivo

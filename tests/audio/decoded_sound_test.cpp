/*
 * Checks that KeepDecoded returns a sound that behaves like the source it was made from, or the
 * very same source when it does not decode it. The parameterised test seeks a decoded copy and a
 * separate untouched original alike, then compares samples and positions after each read. The
 * second test compares pointers to tell a decoded copy from a source handed back.
 */
#include "audio/decoded_sound.h"

#include <gtest/gtest.h>

#include <vector>

#include "audio/chain_fixtures.h"

namespace tactivo {
namespace {

constexpr std::int32_t kFrames = 10;

// Gives every sample a different non-zero value, 16, -32, 48 and so on, so that a shifted frame,
// swapped channels or wrongly inserted silence shows up in the comparison.
std::vector<Sample> Ramp(int channels) {
    std::vector<Sample> samples;
    for (int i = 0; i < kFrames * channels; ++i) samples.push_back((i + 1) * 16 * (i % 2 == 0 ? 1 : -1));
    return samples;
}

// A seek, then reads of these sizes.
struct ReadCase {
    const char* name;
    int channels;
    std::int32_t seekTo;
    std::vector<std::int32_t> reads;
};

class DecodedSoundTest : public testing::TestWithParam<ReadCase> {};

TEST_P(DecodedSoundTest, ReadsAsTheSourceItWasDecodedFrom) {
    const ReadCase& c = GetParam();
    test::BufferSource original(22050, c.channels, Ramp(c.channels), 4321);
    SourceRef decoded = KeepDecoded(MakeSource<test::BufferSource>(22050, c.channels, Ramp(c.channels), 4321));
    ASSERT_EQ(decoded->GetLength(), kFrames);
    EXPECT_EQ(decoded->Peak(), 4321);
    EXPECT_EQ(decoded->Channels(), c.channels);
    EXPECT_EQ(decoded->SampleRate(), 22050);

    // Read once to the end first: a decoded sound plays again from any seek.
    test::ReadAll(*decoded, kFrames + 3);
    original.Seek(c.seekTo);
    decoded->Seek(c.seekTo);
    for (std::int32_t n : c.reads) {
        EXPECT_EQ(test::ReadAll(*decoded, n), test::ReadAll(original, n)) << "read of " << n;
        EXPECT_EQ(decoded->GetPosition(), original.GetPosition());
    }
}

// Seeks and reads may cross either end of the 10 frames. From -4, reads of 2, 5 and 3 give two
// silent frames, then two more and frames 0 to 2, then frames 3 to 5. From 8, a read of 5 gives
// two frames and three of silence.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodedSoundTest,
    testing::Values(ReadCase{"Whole", 1, 0, {kFrames}},
                    ReadCase{"InPieces", 2, 0, {3, 4, 3}},
                    ReadCase{"FromTheMiddle", 2, 6, {2, 2}},
                    ReadCase{"SilenceBeforeTheStart", 1, -4, {2, 5, 3}},
                    ReadCase{"ThroughTheEnd", 2, 8, {5, 2}},
                    ReadCase{"AllBeforeTheStart", 1, -20, {3}},
                    ReadCase{"AllPastTheEnd", 2, 40, {3}}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// A decoder that finds out on the way that its sound is shorter than it first said.
class ShrinkingSource : public test::ConstantSource {
public:
    ShrinkingSource() : test::ConstantSource(8000, 1, 50, 160) {}
    void Read(Sample* out, std::int32_t frames) override {
        test::ConstantSource::Read(out, frames);
        read_ = true;
    }
    // Promises 50 frames until the first read and 30 from then on, so the change only shows once
    // decoding has begun.
    std::int32_t GetLength() override { return read_ ? 30 : 50; }

private:
    bool read_ = false;
};

TEST(KeepDecodedTest, KeepsTheSourceWhenItCannotOrShouldNotBeDecoded) {
    const auto sized = [](std::int32_t frames) {
        return MakeSource<test::ConstantSource>(44100, 2, frames, 160);
    };
    // Exactly at the limit is decoded; one frame more is not.
    const SourceRef fits = sized(100);
    // The second argument is a limit in bytes: 100 frames of two channels.
    EXPECT_NE(KeepDecoded(fits, 100 * 2 * sizeof(Sample)).get(), fits.get());
    const SourceRef tooLong = sized(101);
    EXPECT_EQ(KeepDecoded(tooLong, 100 * 2 * sizeof(Sample)).get(), tooLong.get());

    // A negative length means that the source cannot tell how long it is.
    const SourceRef unknownLength = sized(-1);
    EXPECT_EQ(KeepDecoded(unknownLength).get(), unknownLength.get());
    const SourceRef unusable = MakeSource<LSilentSource>(kSourceMalformed);
    EXPECT_EQ(KeepDecoded(unusable).get(), unusable.get());

    const SourceRef shrinking = MakeSource<ShrinkingSource>();
    EXPECT_EQ(KeepDecoded(shrinking).get(), shrinking.get());
    EXPECT_EQ(shrinking->GetPosition(), 0) << "handed back at its start";
}

}  // namespace
}  // namespace tactivo

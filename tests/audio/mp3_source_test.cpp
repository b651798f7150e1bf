#include "audio/mp3_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "audio/sound_file.h"
#include "audio/wave_bytes.h"
#include "support/temp_dir.h"

namespace tactivo {
namespace {

SourceRef OpenMp3(const std::string& name) {
    return MakeSource<LMp3Source>(test::U16(test::Fixture(name)));
}

SourceRef OpenWave(const std::string& name) { return OpenSoundFile(test::U16(test::Fixture(name))); }

// The decoder works in floats; two decodings of the same frame may differ in the last bits.
constexpr Sample kFloatRounding = 2;

Sample MaxDifference(const std::vector<Sample>& a, const std::vector<Sample>& b) {
    Sample worst = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
    return worst;
}

struct Mp3Case {
    const char* name;
    std::function<SourceRef()> open;
    std::int32_t rate;
    int channels;
    std::int32_t length;  // frames; each fixture's note says where the figure comes from
};

const std::vector<Mp3Case>& Mp3Cases() {
    static const std::vector<Mp3Case> cases = {
        {"constant rate with Info and LAME tags", [] { return OpenMp3("cbr_info.mp3"); }, 44100, 1, 22050},
        {"constant rate without tags (33 frames)", [] { return OpenMp3("cbr_notag.mp3"); }, 22050, 1, 33 * 576},
        {"variable rate with Xing and LAME tags", [] { return OpenMp3("vbr_xing.mp3"); }, 22050, 1, 17640},
        {"ID3v2 tags before and ID3v1 after", [] { return OpenMp3("id3_tags.mp3"); }, 44100, 1, 22050},
        {"MPEG payload in WAVE", [] { return OpenWave("mp3_in_wave.wav"); }, 44100, 1, 22050},
    };
    return cases;
}

TEST(Mp3SourceTest, OpensWithTheStreamsRateChannelsAndLength) {
    for (const Mp3Case& c : Mp3Cases()) {
        SourceRef source = c.open();
        ASSERT_EQ(source->Status(), kSourceUsable) << c.name;
        EXPECT_EQ(source->SampleRate(), c.rate) << c.name;
        EXPECT_EQ(source->Channels(), c.channels) << c.name;
        EXPECT_EQ(source->GetLength(), c.length) << c.name;
        EXPECT_EQ(source->GetPosition(), 0) << c.name;
        EXPECT_EQ(source->Peak(), 2097152) << c.name;
    }
}

TEST(Mp3SourceTest, VbriFrameCountGivesTheLength) {
    // The VBRI fixture is the Xing one with its header frame rewritten: same frame count,
    // and no LAME tag to trim delay and padding by.
    LMp3Source xing(test::U16(test::Fixture("vbr_xing.mp3")));
    LMp3Source vbri(test::U16(test::Fixture("vbri.mp3")));
    ASSERT_EQ(vbri.Status(), kSourceUsable);
    EXPECT_TRUE(vbri.IsVariableBitRate());
    EXPECT_EQ(vbri.SampleRate(), 22050);
    EXPECT_EQ(vbri.Channels(), 1);
    EXPECT_EQ(vbri.EncoderDelay(), 0);
    EXPECT_GT(xing.EncoderDelay(), 0);
    EXPECT_EQ(vbri.GetLength(), xing.GetLength() + xing.EncoderDelay() + xing.EncoderPadding());
}

TEST(Mp3SourceTest, AVariableRateStreamWithoutAFrameCountIsCountedFrameByFrame) {
    // The Xing fixture without its Xing frame: 33 frames of 576 samples between 24 and 144
    // kbit/s, none padded, so no average of their sizes gives their number.
    const test::Bytes xing = test::ReadFileBytes(test::Fixture("vbr_xing.mp3"));
    constexpr std::size_t kXingFrameBytes = 208;
    const test::Bytes frames(xing.begin() + kXingFrameBytes, xing.end());
    test::TempDir dir;
    test::WriteFile(dir / "vbr_notag.mp3", frames);
    test::Bytes cut = frames;
    cut.resize(cut.size() - 40);  // the last frame cut short, as a copy that stopped early
    test::WriteFile(dir / "vbr_cut.mp3", cut);
    // MPEGLAYER3WAVEFORMAT's extra bytes: id 1, flags 2, block size 209, 1 frame a block, no
    // codec delay.
    test::Bytes format;
    test::PutLe16(format, 1);
    test::PutLe32(format, 2);
    test::PutLe16(format, 209);
    test::PutLe16(format, 1);
    test::PutLe16(format, 0);
    test::WriteFile(dir / "vbr_payload.wav",
                    test::RiffWave({test::Chunk("fmt ", test::FormatRecord({0x55, 1, 22050, 1, 0}, true, format)),
                                    test::Chunk("data", frames)}));

    // Without gapless trimming the Xing file decodes the same 33 frames.
    LMp3Source counted(test::U16(test::Fixture("vbr_xing.mp3")), false);
    ASSERT_EQ(counted.GetLength(), 33 * 576);
    const std::vector<Sample> expected = test::ReadFrames(counted, 33 * 576);
    const struct {
        const char* name;
        SourceRef source;
        std::int32_t length;
    } cases[] = {
        {"no tag", MakeSource<LMp3Source>(test::U16(dir / "vbr_notag.mp3")), 33 * 576},
        {"the last frame cut short", MakeSource<LMp3Source>(test::U16(dir / "vbr_cut.mp3")), 32 * 576},
        {"WAVE payload", OpenSoundFile(test::U16(dir / "vbr_payload.wav")), 33 * 576},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(c.source->Status(), kSourceUsable) << c.name;
        EXPECT_EQ(c.source->GetLength(), c.length) << c.name;
        const std::vector<Sample> got = test::ReadFrames(*c.source, c.length);
        ASSERT_EQ(got.size(), static_cast<std::size_t>(c.length)) << c.name;
        // Output sample i is decoded sample i + 529: the last frame ends 529 samples early.
        constexpr std::ptrdiff_t kDelay = 529;
        const std::vector<Sample> decoded(got.begin(), got.end() - kDelay);
        EXPECT_LE(MaxDifference(decoded, expected), kFloatRounding) << c.name;
        // The last frame is sound, not silence: it was decoded.
        const Sample lastFramePeak = *std::max_element(decoded.end() - 576, decoded.end());
        EXPECT_GT(lastFramePeak, 100 << 4) << c.name;
    }
}

TEST(Mp3SourceTest, FirstSamplesMatchAGaplessReferenceDecoder) {
    struct Case {
        const char* file;
        const char* reference;
    } cases[] = {{"cbr_info.mp3", "cbr_info.ref.raw"}, {"vbr_xing.mp3", "vbr_xing.ref.raw"}};
    for (const Case& c : cases) {
        const std::vector<Sample> reference = test::ReferenceSamples(c.reference);
        SourceRef source = OpenMp3(c.file);
        std::vector<Sample> got = test::ReadFrames(*source, static_cast<std::int64_t>(reference.size()));
        // The reference was rounded to 16 bits and clipped there.
        for (Sample& s : got) s = std::clamp(s, -524288, 524272);
        EXPECT_LE(MaxDifference(got, reference), 16) << c.file;
    }
}

TEST(Mp3SourceTest, TagsAndWaveWrappingChangeNothingInTheSamples) {
    const std::vector<Sample> plain = test::ReadFrames(*OpenMp3("cbr_info.mp3"), 22050);
    EXPECT_EQ(test::ReadFrames(*OpenMp3("id3_tags.mp3"), 22050), plain);
    EXPECT_EQ(test::ReadFrames(*OpenWave("mp3_in_wave.wav"), 22050), plain);
}

TEST(Mp3SourceTest, ReadingAfterASeekGivesTheSamplesFromTheStart) {
    for (const Mp3Case& c : Mp3Cases()) {
        SourceRef source = c.open();
        const std::int32_t length = source->GetLength();
        const std::vector<Sample> whole = test::ReadFrames(*source, length + 500);
        for (std::int32_t target : {length / 2, 1, 1152 * 7 + 5, 576 * 3, length - 300, 0, -40}) {
            source->Seek(target);
            const std::vector<Sample> got = test::ReadFrames(*source, 1000);
            std::vector<Sample> expected(got.size(), 0);
            for (std::int32_t i = 0; i < 1000; ++i) {
                const std::int64_t at = std::int64_t{target} + i;
                if (at >= 0 && at < length + 500) expected[i] = whole[at];
            }
            EXPECT_LE(MaxDifference(got, expected), kFloatRounding) << c.name << " at " << target;
            EXPECT_EQ(source->GetPosition(), target + 1000) << c.name;
        }
        // Past the end: silence, the position moving on.
        source->Seek(length + 10);
        const std::vector<Sample> after = test::ReadFrames(*source, 100);
        EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](Sample s) { return s == 0; })) << c.name;
        EXPECT_EQ(source->GetPosition(), length + 110) << c.name;
    }
}

TEST(Mp3SourceTest, DecodedAudioIsNotSilence) {
    for (const Mp3Case& c : Mp3Cases()) {
        const std::vector<Sample> whole = test::ReadFrames(*c.open(), 4000);
        const Sample loudest = *std::max_element(whole.begin() + 2000, whole.end());
        // The fixtures are tones at half scale.
        EXPECT_GT(loudest, 524288 / 4) << c.name;
    }
}

TEST(Mp3SourceTest, UnusableInputs) {
    test::TempDir dir;
    test::Bytes noise(5000);
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<std::uint8_t>(i * 7 % 251 & 0x7F);
    test::WriteFile(dir / "noise.mp3", noise);
    EXPECT_EQ(LMp3Source(test::U16(dir / "missing.mp3")).Status(), kSourceCannotOpen);
    EXPECT_EQ(LMp3Source(test::U16(dir / "noise.mp3")).Status(), kSourceMalformed);
}

}  // namespace
}  // namespace tactivo

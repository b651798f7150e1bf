/*
 * Opens compressed wave fixtures through OpenSoundFile and compares the decoded samples with raw
 * reference decodings. The first two tests run over one codec table, reading from the start and
 * then after seeks; the last two alter a fixture's bytes in memory, write it to a temporary folder
 * and check how a cut or invalid block shortens the sound. Lengths and positions count frames,
 * while sample vectors are interleaved, so indexes into them are multiplied by the channel count.
 */
#include "audio/acm_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "audio/sound_file.h"
#include "audio/wave_bytes.h"
#include "support/temp_dir.h"

namespace tactivo {
namespace {

struct CodecFixture {
    const char* file;
    const char* reference;
    int channels;
    // Frames one block decodes to; the seek test derives its targets from it to land just before,
    // on and after a block boundary.
    std::int32_t blockFrames;
    // GSM carries state from block to block, so a restarted decoder comes close to the
    // continuous one only after a while; the block codecs match exactly.
    Sample tolerance;
};

const CodecFixture kCodecFixtures[] = {
    {"ima_adpcm_stereo.wav", "ima_adpcm_stereo.ref.raw", 2, 505, 0},
    {"ms_adpcm_stereo.wav", "ms_adpcm_stereo.ref.raw", 2, 500, 0},
    {"gsm610_mono.wav", "gsm610_mono.ref.raw", 1, 320, 1024},
};

// Here from and count are in samples, not frames, and got must hold at least count of them.
// Positions past the end of want are expected to be 0, so a read running over the end also checks
// the silence there.
Sample MaxDifference(const std::vector<Sample>& got, const std::vector<Sample>& want, std::size_t from, std::size_t count) {
    Sample worst = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Sample expected = from + i < want.size() ? want[from + i] : 0;
        worst = std::max(worst, std::abs(got[i] - expected));
    }
    return worst;
}

TEST(AcmSourceTest, DecodesLikeTheReferenceDecoderFromTheStart) {
    for (const CodecFixture& f : kCodecFixtures) {
        const std::vector<Sample> reference = test::ReferenceSamples(f.reference);
        const auto frames = static_cast<std::int32_t>(reference.size() / f.channels);
        SourceRef source = OpenSoundFile(test::U16(test::Fixture(f.file)));
        ASSERT_EQ(source->Status(), kSourceUsable) << f.file;
        ASSERT_EQ(source->Channels(), f.channels) << f.file;
        EXPECT_EQ(source->SampleRate(), 8000) << f.file;
        // 524272 is 32767 * 16, the largest 16-bit sample at the internal scale.
        EXPECT_EQ(source->Peak(), 524272) << f.file;
        // Whole blocks only: the estimate is already exact.
        EXPECT_EQ(source->GetLength(), frames) << f.file;
        // The extra 100 frames run past the end: they must be silent, move the position on and
        // leave the length as it was.
        const std::vector<Sample> got = test::ReadFrames(*source, frames + 100);
        EXPECT_EQ(std::vector<Sample>(got.begin(), got.begin() + reference.size()), reference) << f.file;
        EXPECT_EQ(MaxDifference(got, reference, 0, got.size()), 0) << f.file << ": silence after the end";
        EXPECT_EQ(source->GetLength(), frames) << f.file;
        EXPECT_EQ(source->GetPosition(), frames + 100) << f.file;
    }
}

TEST(AcmSourceTest, DecodesLikeTheReferenceDecoderAfterASeek) {
    for (const CodecFixture& f : kCodecFixtures) {
        const std::vector<Sample> reference = test::ReferenceSamples(f.reference);
        const auto frames = static_cast<std::int32_t>(reference.size() / f.channels);
        SourceRef source = OpenSoundFile(test::U16(test::Fixture(f.file)));
        // Moves the decoder into the middle of the stream, so that even the seek to 0 has to
        // restart it.
        test::ReadFrames(*source, 777);
        for (std::int32_t target : {0, 1, f.blockFrames - 1, f.blockFrames, 3 * f.blockFrames + 17, frames - 40, -25}) {
            source->Seek(target);
            EXPECT_EQ(source->GetPosition(), target) << f.file << " at " << target;
            const std::vector<Sample> got = test::ReadFrames(*source, 300);
            // A negative target reads silence up to frame 0. For -25, the first 25 of the 300
            // frames must be zero and the other 275 are compared with the reference from its first
            // sample.
            const std::int32_t skip = std::max(0, -target);
            EXPECT_EQ(MaxDifference(got, std::vector<Sample>(skip * f.channels, 0), 0, skip * f.channels), 0) << f.file;
            const std::vector<Sample> tail(got.begin() + skip * f.channels, got.end());
            EXPECT_LE(MaxDifference(tail, reference, static_cast<std::size_t>(std::max(0, target)) * f.channels, tail.size()), f.tolerance)
                << f.file << " at " << target;
        }
        source->Seek(frames + 50);
        EXPECT_EQ(source->GetLength(), frames) << f.file;
        const std::vector<Sample> after = test::ReadFrames(*source, 10);
        EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](Sample s) { return s == 0; })) << f.file;
    }
}

TEST(AcmSourceTest, APartialLastBlockIsDecodedAsFarAsItGoes) {
    // Two IMA blocks and then a third cut after its headers and three 4-byte words a channel:
    // 1 + 3 * 8 frames of it decode.
    test::Bytes file = test::ReadFileBytes(test::Fixture("ima_adpcm_stereo.wav"));
    const auto data = std::search(file.begin(), file.end(), std::begin("data"), std::end("data") - 1);
    ASSERT_NE(data, file.end());
    // The samples begin 8 bytes after the chunk's name starts: four for the name and four for its
    // size.
    const std::size_t dataStart = static_cast<std::size_t>(data - file.begin()) + 8;
    const std::uint32_t cut = 2 * 512 + 8 + 3 * 8;
    file.resize(dataStart + cut);
    // The chunk's size field must match the shortened data. It is little-endian, so 1056 (0x420)
    // is stored as 20 04 00 00.
    for (int i = 0; i < 4; ++i) file[dataStart - 4 + i] = static_cast<std::uint8_t>(cut >> (8 * i));
    test::TempDir dir;
    test::WriteFile(dir / "cut.wav", file);

    const std::vector<Sample> reference = test::ReferenceSamples("ima_adpcm_stereo.ref.raw");
    SourceRef source = OpenSoundFile(test::U16(dir / "cut.wav"));
    const std::int32_t frames = 2 * 505 + 25;
    EXPECT_EQ(source->GetLength(), frames);
    const std::vector<Sample> got = test::ReadFrames(*source, 1200);
    // The reference is cut to 1035 frames, so the remaining 165 of the 1200 frames read must be
    // silence.
    EXPECT_EQ(MaxDifference(got, std::vector<Sample>(reference.begin(), reference.begin() + 2 * frames), 0, got.size()), 0);
    EXPECT_EQ(source->GetLength(), frames);
}

TEST(AcmSourceTest, BadBlocksDoNotStallDecoding) {
    // A predictor index past the coefficient table makes the second MS ADPCM block invalid;
    // decoding passes over it and the source still comes to an end.
    test::Bytes file = test::ReadFileBytes(test::Fixture("ms_adpcm_stereo.wav"));
    const auto data = std::search(file.begin(), file.end(), std::begin("data"), std::end("data") - 1);
    const std::size_t dataStart = static_cast<std::size_t>(data - file.begin()) + 8;
    // Blocks are 512 bytes, so this is the first byte of the second one, where the left channel's
    // predictor index is stored.
    file[dataStart + 512] = 0xFF;
    test::TempDir dir;
    test::WriteFile(dir / "bad.wav", file);

    const std::vector<Sample> reference = test::ReferenceSamples("ms_adpcm_stereo.ref.raw");
    SourceRef source = OpenSoundFile(test::U16(dir / "bad.wav"));
    ASSERT_EQ(source->Status(), kSourceUsable);
    const std::vector<Sample> got = test::ReadFrames(*source, 4000);
    EXPECT_EQ(MaxDifference(got, reference, 0, 2 * 500), 0) << "the first block is intact";
    // The length is bounded rather than fixed: the intact first block alone gives 500 frames.
    EXPECT_GE(source->GetLength(), 500);
    EXPECT_LT(source->GetLength(), 2000);
}

}  // namespace
}  // namespace tactivo

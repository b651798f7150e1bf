/*
 * Builds small RIFF/WAVE files from raw sample bytes, opens them through OpenSoundFile and
 * compares what comes back with worked-out values. The helpers turn numbers into little-endian
 * bytes, which go through Chunk and RiffWave into a file in a temporary folder. From the opened
 * source the tests take the length, peak, position and converted samples, the samples through
 * ReadFrames. The read tests run over StereoSources, so PCM and mu-law sources answer to the same
 * rules on silence and position.
 */
#include "audio/wave_file_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "audio/g711_file_source.h"
#include "audio/sound_file.h"
#include "audio/wave_bytes.h"
#include "support/temp_dir.h"

namespace tactivo {
namespace {

using test::Bytes;

// Copies the bit pattern with memcpy, since reading a float through an integer pointer is
// undefined behaviour. 1.0f is 0x3F800000 and comes out as 00 00 80 3F.
Bytes FloatBytes(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    Bytes out;
    test::PutLe32(out, bits);
    return out;
}

// The low word goes first, as in a little-endian file: 1.0 is 0x3FF0000000000000, so four zero
// bytes come before 00 00 F0 3F.
Bytes DoubleBytes(double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, 8);
    Bytes out;
    test::PutLe32(out, static_cast<std::uint32_t>(bits));
    test::PutLe32(out, static_cast<std::uint32_t>(bits >> 32));
    return out;
}

// The unsigned copy keeps the two's complement bits of a negative value: -17 is 0xFFFFFFEF and
// gives EF FF FF. The top byte is dropped, so `v` has to fit in 24 bits.
Bytes Le24(std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    return {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8), static_cast<std::uint8_t>(u >> 16)};
}

Bytes Le32(std::int32_t v) {
    Bytes out;
    test::PutLe32(out, static_cast<std::uint32_t>(v));
    return out;
}

struct ConversionCase {
    const char* name;
    std::uint16_t code;
    std::uint16_t bits;
    // One whole mono sample in its container; its byte count also becomes the block alignment.
    Bytes sample;
    Sample expected;
};

TEST(WaveFileSourceTest, ConvertsEachEncodingToTheInternalScale) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 8-bit samples are centred on 128 and scaled by 4096: (255 - 128) * 4096 = 520192. 24-bit
    // ones lose four bits by a shift that rounds down, so -17 gives -2. 32-bit ones follow (v +
    // 2048) >> 12, where the sum for the largest value no longer fits in 32 bits. Floats scale by
    // 524288 and doubles by 524272, both truncating toward zero.
    const ConversionCase cases[] = {
        {"8-bit 255", 1, 8, {255}, 520192},
        {"8-bit 0", 1, 8, {0}, -524288},
        {"8-bit 128", 1, 8, {128}, 0},
        {"16-bit -32768", 1, 16, test::Le16Samples({-32768}), -524288},
        {"16-bit 32767", 1, 16, test::Le16Samples({32767}), 524272},
        {"24-bit max", 1, 24, Le24(0x7FFFFF), 524287},
        {"24-bit 15 drops its low bits", 1, 24, Le24(15), 0},
        {"24-bit -1 shifts arithmetically", 1, 24, Le24(-1), -1},
        {"24-bit -17", 1, 24, Le24(-17), -2},
        {"20-bit container of 3 bytes", 1, 20, Le24(0x100000), 0x10000},
        {"32-bit 2047 rounds down", 1, 32, Le32(2047), 0},
        {"32-bit 2048 rounds up", 1, 32, Le32(2048), 1},
        {"32-bit -2048", 1, 32, Le32(-2048), 0},
        {"32-bit -2049", 1, 32, Le32(-2049), -1},
        {"32-bit max without overflow", 1, 32, Le32(std::numeric_limits<std::int32_t>::max()), 524288},
        {"32-bit min", 1, 32, Le32(std::numeric_limits<std::int32_t>::min()), -524288},
        {"float 1.0", 3, 32, FloatBytes(1.0f), 524288},
        {"float -0.5", 3, 32, FloatBytes(-0.5f), -262144},
        {"float truncates toward zero", 3, 32, FloatBytes(-1.5f / 524288.0f), -1},
        {"float NaN is silence", 3, 32, FloatBytes(nan), 0},
        {"float beyond the int32 range saturates", 3, 32, FloatBytes(1e30f), std::numeric_limits<Sample>::max()},
        {"double 1.0", 3, 64, DoubleBytes(1.0), 524272},
        {"double -0.25", 3, 64, DoubleBytes(-0.25), -131068},
        {"double truncates toward zero", 3, 64, DoubleBytes(2.9 / 524272.0), 2},
    };
    test::TempDir dir;
    for (const ConversionCase& c : cases) {
        // The container sets the alignment, not the bit depth: the 20-bit case has 3 bytes, so
        // blockAlign is 3 while bits stays 20.
        const auto bytesPerSample = static_cast<std::uint16_t>(c.sample.size());
        test::WriteFile(dir / "c.wav",
                        test::RiffWave({test::Chunk("fmt ", test::FormatRecord({.code = c.code, .blockAlign = bytesPerSample, .bits = c.bits})),
                                        test::Chunk("data", c.sample)}));
        SourceRef source = OpenSoundFile(test::U16(dir / "c.wav"));
        ASSERT_EQ(source->Status(), kSourceUsable) << c.name;
        // Chunk pads an odd body, so the one-byte 8-bit cases have two bytes in the file. A length
        // of 1 shows that the pad is not taken for a second sample.
        ASSERT_EQ(source->GetLength(), 1) << c.name;
        EXPECT_EQ(test::ReadFrames(*source, 1)[0], c.expected) << c.name;
    }
}

// The peak comes from the format, as the data is eight zero bytes in each case. 8-bit PCM reports
// 524272 (32767 * 16) like 16-bit PCM, although its own largest sample converts to 520192.
TEST(WaveFileSourceTest, PeakFollowsTheEncoding) {
    struct Case {
        std::uint16_t code, bits, blockAlign;
        std::int32_t peak;
    } cases[] = {{1, 16, 2, 524272}, {1, 8, 1, 524272}, {3, 32, 4, 1048744}, {3, 64, 8, 524272}, {6, 8, 1, 516096}, {7, 8, 1, 516096}};
    test::TempDir dir;
    for (const Case& c : cases) {
        test::WriteFile(dir / "p.wav", test::RiffWave({test::Chunk("fmt ", test::FormatRecord({.code = c.code, .blockAlign = c.blockAlign, .bits = c.bits})),
                                                       test::Chunk("data", Bytes(8, 0))}));
        EXPECT_EQ(OpenSoundFile(test::U16(dir / "p.wav"))->Peak(), c.peak) << c.code << "/" << c.bits;
    }
}

TEST(G711FileSourceTest, DecodesEveryCodeAsTheStandardTimes16) {
    struct Case {
        std::uint16_t code;
        const char* reference;
    } cases[] = {{6, "alaw_codes.ref.raw"}, {7, "mulaw_codes.ref.raw"}};
    // Frame i holds code i, so a reference file has to list the decoded values of codes 0 to 255
    // in that order.
    Bytes codes(256);
    for (int i = 0; i < 256; ++i) codes[i] = static_cast<std::uint8_t>(i);
    test::TempDir dir;
    for (const Case& c : cases) {
        test::WriteFile(dir / "g.wav", test::RiffWave({test::Chunk("fmt ", test::FormatRecord({.code = c.code, .blockAlign = 1, .bits = 8})),
                                                       test::Chunk("data", codes)}));
        SourceRef source = OpenSoundFile(test::U16(dir / "g.wav"));
        ASSERT_EQ(source->GetLength(), 256);
        EXPECT_EQ(test::ReadFrames(*source, 256), test::ReferenceSamples(c.reference)) << c.reference;
    }
}

// Stereo sources of 200 frames whose samples say where they are: frame f holds f + 1 in
// channel 0 and -(f + 1) in channel 1 (times 16 for 16-bit PCM; mu-law codes for G.711).
struct ReadCase {
    const char* name;
    Bytes file;
    // Asked for frames 0 to 199 alone; the callers supply the silence outside that range
    // themselves.
    std::function<Sample(std::int32_t frame, int channel)> expected;
};

std::vector<ReadCase> StereoSources() {
    std::vector<std::int16_t> pcm;
    Bytes mulaw;
    for (int f = 0; f < 200; ++f) {
        // f + 1 rather than f keeps each PCM sample non-zero, so frame 0 cannot pass for silence.
        pcm.push_back(static_cast<std::int16_t>(f + 1));
        pcm.push_back(static_cast<std::int16_t>(-(f + 1)));
        // Channel 0 climbs from code 0 to 199 while channel 1 falls from 255 to 56. The two never
        // match within a frame, so swapped channels show up.
        mulaw.push_back(static_cast<std::uint8_t>(f));
        mulaw.push_back(static_cast<std::uint8_t>(255 - f));
    }
    return {
        {"16-bit PCM",
         test::RiffWave({test::Chunk("fmt ", test::FormatRecord({.channels = 2, .blockAlign = 4, .bits = 16})), test::Chunk("data", test::Le16Samples(pcm))}),
         [](std::int32_t f, int c) { return (c == 0 ? f + 1 : -(f + 1)) * 16; }},
        {"mu-law",
         test::RiffWave({test::Chunk("fmt ", test::FormatRecord({.code = 7, .channels = 2, .blockAlign = 2, .bits = 8})), test::Chunk("data", mulaw)}),
         [](std::int32_t f, int c) { return DecodeG711(G711Law::kMuLaw, static_cast<std::uint8_t>(c == 0 ? f : 255 - f)); }},
    };
}

// Checks `got` (read from position `from`) against the case: silence outside 0..199.
void ExpectFrames(const ReadCase& c, const std::vector<Sample>& got, std::int32_t from, const char* what) {
    // Samples are interleaved: index 5 is channel 1 of frame from + 2. A failed ASSERT_EQ leaves
    // this helper but not the calling test, which goes on to its next read.
    for (std::size_t i = 0; i < got.size(); ++i) {
        const auto frame = from + static_cast<std::int32_t>(i / 2);
        const Sample want = frame >= 0 && frame < 200 ? c.expected(frame, static_cast<int>(i % 2)) : 0;
        ASSERT_EQ(got[i], want) << c.name << ", " << what << ", frame " << frame;
    }
}

TEST(FileSourceReadTest, NegativePositionsAndReadsPastTheEnd) {
    test::TempDir dir;
    for (const ReadCase& c : StereoSources()) {
        test::WriteFile(dir / "r.wav", c.file);
        SourceRef source = OpenSoundFile(test::U16(dir / "r.wav"));
        ASSERT_EQ(source->GetLength(), 200) << c.name;

        // Gives 30 silent frames, then frames 0 to 69. The silence counts as read, which puts the
        // position at 70.
        source->Seek(-30);
        ExpectFrames(c, test::ReadFrames(*source, 100), -30, "100 frames from -30");
        EXPECT_EQ(source->GetPosition(), 70) << c.name;

        source->Seek(150);
        ExpectFrames(c, test::ReadFrames(*source, 100), 150, "across the end");
        EXPECT_EQ(source->GetPosition(), 250) << c.name;
        // There is no seek before this read: the position runs on from 250 to 260 and is not held
        // at the length of 200.
        ExpectFrames(c, test::ReadFrames(*source, 10), 250, "past the end");
        EXPECT_EQ(source->GetPosition(), 260) << c.name;

        source->Seek(5000);
        ExpectFrames(c, test::ReadFrames(*source, 10), 5000, "after seeking beyond the length");

        // Reading past the end must leave no state behind that silences later reads.
        source->Seek(0);
        ExpectFrames(c, test::ReadFrames(*source, 200), 0, "again from 0");
    }
}

TEST(FileSourceReadTest, AFileEndingBeforeItsDeclaredSizeReadsSilenceFromThere) {
    test::TempDir dir;
    for (const ReadCase& c : StereoSources()) {
        Bytes file = c.file;
        // Declare twice the data, then cut the file at frame 120.
        const std::size_t dataSizeAt = file.size() - (c.file.size() - 44) - 4;
        // The 44 bytes are 12 for the RIFF header, 24 for the format chunk and 8 for the data
        // chunk's id and size. That puts the size field at offset 40, and a frame comes to 800 /
        // 200 = 4 bytes for PCM and 2 for mu-law.
        const std::size_t frameBytes = (c.file.size() - 44) / 200;
        // Two bytes are enough: 400 * 4 = 1600 is 0x0640, and the upper half of the field is
        // already zero.
        file[dataSizeAt] = static_cast<std::uint8_t>(400 * frameBytes);
        file[dataSizeAt + 1] = static_cast<std::uint8_t>((400 * frameBytes) >> 8);
        file.resize(44 + 120 * frameBytes);
        test::WriteFile(dir / "t.wav", file);
        SourceRef source = OpenSoundFile(test::U16(dir / "t.wav"));
        // The length follows the declared size, so frames 120 to 399 count although the file holds
        // no bytes for them.
        ASSERT_EQ(source->GetLength(), 400) << c.name;
        const std::vector<Sample> got = test::ReadFrames(*source, 300);
        EXPECT_EQ(source->GetPosition(), 300) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            const auto frame = static_cast<std::int32_t>(i / 2);
            const Sample want = frame < 120 ? c.expected(frame, static_cast<int>(i % 2)) : 0;
            ASSERT_EQ(got[i], want) << c.name << ", frame " << frame;
        }
    }
}

TEST(G711FileSourceTest, UnfilledDataSizeFollowsTheGrowingFile) {
    test::TempDir dir;
    // With 0xFFFFFFFF as its data size, the source measures the file instead, and does so again at
    // the second GetLength. Ten bytes are an even count, so no pad byte follows that would pass
    // for an eleventh sample.
    Bytes file = test::RiffWave({test::Chunk("fmt ", test::FormatRecord({.code = 6, .blockAlign = 1, .bits = 8})),
                                 test::Chunk("data", Bytes(10, 0xD5), 0xFFFFFFFF)});
    test::WriteFile(dir / "grow.wav", file);
    SourceRef source = OpenSoundFile(test::U16(dir / "grow.wav"));
    EXPECT_EQ(source->GetLength(), 10);
    file.insert(file.end(), 6, 0x55);
    // The size fields still hold their first values, so the growth shows in the file's own size
    // alone.
    test::WriteFile(dir / "grow.wav", file);
    EXPECT_EQ(source->GetLength(), 16);
    // Asks for four frames more than there are: got[15] is the last appended code and got[16] the
    // first silent frame.
    const std::vector<Sample> got = test::ReadFrames(*source, 20);
    EXPECT_EQ(got[15], DecodeG711(G711Law::kALaw, 0x55));
    EXPECT_EQ(got[16], 0);
}

}  // namespace
}  // namespace tactivo

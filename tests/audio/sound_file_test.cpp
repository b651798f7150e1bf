/*
 * Builds WAVE files byte by byte, writes them to a temporary directory and checks what
 * OpenSoundFile makes of them. Small helpers assemble the format record and chunks, so that a case
 * changes one detail of an otherwise good file. A large table covers the limits of the header
 * parser and the status each defect gives; the tests after it cover sample scaling, unusual paths
 * and reading after the file's name is gone. OpenSoundFile is expected to return a source even on
 * failure, so the tests read its status without a null check.
 */
#include "audio/sound_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

#include "audio/wave_bytes.h"
#include "support/temp_dir.h"

namespace tactivo {
namespace {

using test::Bytes;
using test::Chunk;
using test::FormatFields;
using test::FormatRecord;
using test::RiffWave;
using test::Append;

// Eight bytes of data, from which the expected lengths follow: 4 frames at 2 bytes a frame, 2 at 4
// bytes and 1 at 8 bytes.
const Bytes kFourMonoFrames = test::Le16Samples({100, -200, 300, -400});

// With no argument this is the good file that other cases vary; designated initializers change
// single fields and leave the rest at their defaults.
Bytes Pcm16Wave(FormatFields f = {}) { return RiffWave({Chunk("fmt ", FormatRecord(f)), Chunk("data", kFourMonoFrames)}); }

// A format record padded with zero bytes to `size`.
Bytes FormatOfSize(std::size_t size) {
    Bytes record = FormatRecord({}, true);
    // resize cuts as well as pads, which is how the 15-byte record, one byte short of the basic
    // 16, comes about.
    record.resize(size, 0);
    return record;
}

// Extensible record: 16-bit valid bits, a channel mask and the sub-format GUID.
Bytes Extensible(FormatFields f, std::uint32_t subFormat, std::uint16_t guidTail = 0x0010) {
    Bytes extra;
    test::PutLe16(extra, f.bits);
    test::PutLe32(extra, 4);
    // The format code fills the first four bytes of the GUID. Since `guidTail` is a separate
    // field, a case can keep a known code and still spoil the GUID, which must then count as
    // unsupported.
    test::PutLe32(extra, subFormat);
    test::PutLe16(extra, 0x0000);
    test::PutLe16(extra, guidTail);
    test::Append(extra, Bytes{0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71});
    // `f` is a copy, so the caller's fields stay as they were. The code here only announces the
    // extension; the real format is the sub-format above.
    f.code = 0xFFFE;
    return FormatRecord(f, true, extra);
}

// `file` is a function, so the bytes are built only when the case runs. `length` counts frames,
// not samples or bytes.
struct FormatCase {
    const char* name;
    std::function<Bytes()> file;
    SourceStatus status;
    std::int32_t length;  // frames, when usable
};

TEST(OpenSoundFileTest, FormatEdgeCases) {
    // Limits come in pairs, the last accepted value beside the first refused one: 8192 and 8193
    // bytes of fmt, 255 and 256 channels, 196000 and 196001 Hz. A third argument to Chunk declares
    // a size other than the real one. A declared 1000 bytes is taken at its word and gives 500
    // frames although only 8 bytes follow, whereas 0xFFFFFFFF means the size was never filled in
    // and gives the 4 frames that are there.
    const FormatCase cases[] = {
        {"plain 16-bit PCM", [] { return Pcm16Wave(); }, kSourceUsable, 4},
        {"fmt of 15 bytes", [] { return RiffWave({Chunk("fmt ", FormatOfSize(15)), Chunk("data", kFourMonoFrames)}); }, kSourceMalformed, 0},
        {"fmt of 16 bytes", [] { return RiffWave({Chunk("fmt ", FormatOfSize(16)), Chunk("data", kFourMonoFrames)}); }, kSourceUsable, 4},
        {"fmt of 8192 bytes", [] { return RiffWave({Chunk("fmt ", FormatOfSize(8192)), Chunk("data", kFourMonoFrames)}); }, kSourceUsable, 4},
        {"fmt of 8193 bytes", [] { return RiffWave({Chunk("fmt ", FormatOfSize(8193)), Chunk("data", kFourMonoFrames)}); }, kSourceMalformed, 0},
        {"odd fmt of 17 bytes with its pad byte", [] { return RiffWave({Chunk("fmt ", FormatOfSize(17)), Chunk("data", kFourMonoFrames)}); }, kSourceUsable, 4},
        {"0 channels", [] { return Pcm16Wave({.channels = 0}); }, kSourceMalformed, 0},
        {"255 channels", [] { return Pcm16Wave({.channels = 255}); }, kSourceUsable, 0},
        {"256 channels", [] { return Pcm16Wave({.channels = 256}); }, kSourceMalformed, 0},
        {"0 Hz", [] { return Pcm16Wave({.rate = 0}); }, kSourceMalformed, 0},
        {"196000 Hz", [] { return Pcm16Wave({.rate = 196000}); }, kSourceUsable, 4},
        {"196001 Hz", [] { return Pcm16Wave({.rate = 196001}); }, kSourceMalformed, 0},
        {"data before fmt", [] { return RiffWave({Chunk("data", kFourMonoFrames), Chunk("fmt ", FormatRecord({}))}); }, kSourceMalformed, 0},
        {"leading top-level chunk", [] { Bytes f = Chunk("JUNK", Bytes(9, 7)); Append(f, Pcm16Wave()); return f; }, kSourceUsable, 4},
        {"leading chunk of size 4", [] { Bytes f = Chunk("JUNK", Bytes(4, 7)); Append(f, Pcm16Wave()); return f; }, kSourceMalformed, 0},
        {"leading chunk of size 3", [] { Bytes f = Chunk("JUNK", Bytes(3, 7)); Append(f, Pcm16Wave()); return f; }, kSourceMalformed, 0},
        {"odd-sized chunks skipped with their pad bytes",
         [] { return RiffWave({Chunk("LIST", Bytes(5, 1)), Chunk("fmt ", FormatRecord({})), Chunk("cue ", Bytes(3, 2)), Chunk("data", kFourMonoFrames)}); },
         kSourceUsable, 4},
        {"a chunk id of zero bytes, as in a sparse file",
         [] { return RiffWave({Chunk("\0\0\0\0", Bytes{}), Chunk("fmt ", FormatRecord({})), Chunk("data", kFourMonoFrames)}); }, kSourceMalformed, 0},
        {"a chunk id with a control character",
         [] { return RiffWave({Chunk("fmt ", FormatRecord({})), Chunk("LI\x01T", Bytes(2, 0)), Chunk("data", kFourMonoFrames)}); }, kSourceMalformed, 0},
        {"a thousand small chunks across the read-ahead blocks",
         [] {
             // Each chunk takes 12 bytes: an 8-byte header, 3 bytes of data and a pad byte. The
             // parser must step over about 12000 bytes without losing its alignment before it
             // meets the fmt chunk.
             std::vector<Bytes> chunks(1000, Chunk("junk", Bytes(3, 9)));
             chunks.push_back(Chunk("fmt ", FormatRecord({})));
             chunks.push_back(Chunk("data", kFourMonoFrames));
             return RiffWave(chunks);
         },
         kSourceUsable, 4},
        {"chunk size beyond the int32 range", [] { return RiffWave({Chunk("LIST", Bytes(4, 1), 0xFFFFFFF0), Chunk("fmt ", FormatRecord({}))}); }, kSourceMalformed, 0},
        {"no data chunk", [] { return RiffWave({Chunk("fmt ", FormatRecord({}))}); }, kSourceMalformed, 0},
        {"file shorter than a RIFF header", [] { return Bytes{'R', 'I', 'F', 'F', 0, 0, 0}; }, kSourceMalformed, 0},
        {"empty file", [] { return Bytes{}; }, kSourceMalformed, 0},
        {"extensible PCM, 32-bit containers",
         [] { return RiffWave({Chunk("fmt ", Extensible({.blockAlign = 4, .bits = 32}, 1)), Chunk("data", kFourMonoFrames)}); }, kSourceUsable, 2},
        {"extensible with an unknown sub-format",
         [] { return RiffWave({Chunk("fmt ", Extensible({}, 0x1234)), Chunk("data", kFourMonoFrames)}); }, kSourceUnsupported, 0},
        {"extensible PCM code with a foreign GUID tail",
         [] { return RiffWave({Chunk("fmt ", Extensible({}, 1, 0x0011)), Chunk("data", kFourMonoFrames)}); }, kSourceUnsupported, 0},
        {"IEEE float of 24 bits", [] { return Pcm16Wave({.code = 3, .blockAlign = 3, .bits = 24}); }, kSourceUnsupported, 0},
        {"IEEE float of 64 bits", [] { return Pcm16Wave({.code = 3, .blockAlign = 8, .bits = 64}); }, kSourceUsable, 1},
        {"code 34 refused", [] { return Pcm16Wave({.code = 34}); }, kSourceRefused, 0},
        {"code 69 refused", [] { return Pcm16Wave({.code = 69}); }, kSourceRefused, 0},
        {"code 624 refused", [] { return Pcm16Wave({.code = 624}); }, kSourceRefused, 0},
        {"unknown code", [] { return Pcm16Wave({.code = 0x1234}); }, kSourceUnsupported, 0},
        {"IMA ADPCM of 3 bits", [] { return Pcm16Wave({.code = 0x11, .blockAlign = 256, .bits = 3}); }, kSourceUnsupported, 0},
        {"MS ADPCM without coefficients", [] { return Pcm16Wave({.code = 2, .blockAlign = 256, .bits = 4}); }, kSourceUnsupported, 0},
        {"GSM 6.10 in stereo", [] { return Pcm16Wave({.code = 0x31, .channels = 2, .blockAlign = 65, .bits = 0}); }, kSourceUnsupported, 0},
        {"MPEG Layer III code over data that is no MPEG", [] { return Pcm16Wave({.code = 0x55}); }, kSourceMalformed, 0},
        {"data size never filled in follows the file",
         [] { return RiffWave({Chunk("fmt ", FormatRecord({})), Chunk("data", kFourMonoFrames, 0xFFFFFFFF)}); }, kSourceUsable, 4},
        {"data size larger than the file", [] { return RiffWave({Chunk("fmt ", FormatRecord({})), Chunk("data", kFourMonoFrames, 1000)}); }, kSourceUsable, 500},
    };
    test::TempDir dir;
    for (const FormatCase& c : cases) {
        const auto path = dir / "case.wav";
        test::WriteFile(path, c.file());
        // The reference lives for one pass only, so it is gone before the next case writes to the
        // same path.
        SourceRef source = OpenSoundFile(test::U16(path));
        // A plain expectation, with the case name attached, lets the rest of the table run after a
        // failure.
        EXPECT_EQ(source->Status(), c.status) << c.name;
        if (c.status == kSourceUsable) {
            EXPECT_EQ(source->GetLength(), c.length) << c.name;
        } else {
            // A failed open is silence of length 0.
            EXPECT_EQ(source->GetLength(), 0) << c.name;
            // The same 11025 Hz that LSilentSource reports, not the rate written in the file's
            // header.
            EXPECT_EQ(source->SampleRate(), 11025) << c.name;
        }
    }
}

TEST(OpenSoundFileTest, ExtensiblePcmWith32BitContainersReadsAs32BitPcm) {
    test::TempDir dir;
    Bytes data;
    // 32-bit samples lose 12 bits on the way in: 0x40000000 is 2^30 and becomes 2^18 = 262144. As
    // 16-bit PCM the same eight bytes would give four samples instead of two.
    test::PutLe32(data, 0x40000000);  // half scale
    test::PutLe32(data, 0xC0000000);
    test::WriteFile(dir / "ext.wav", RiffWave({Chunk("fmt ", Extensible({.blockAlign = 4, .bits = 32}, 1)), Chunk("data", data)}));
    SourceRef source = OpenSoundFile(test::U16(dir / "ext.wav"));
    ASSERT_EQ(source->Status(), kSourceUsable);
    EXPECT_EQ(test::ReadFrames(*source, 2), (std::vector<Sample>{262144, -262144}));
}

TEST(OpenSoundFileTest, UnopenablePathsGiveStatus4) {
    test::TempDir dir;
    // A high surrogate followed by a full stop has no partner, so the path has no valid UTF-8
    // form.
    const std::u16string lone = test::U16(dir.path()) + u"/x\xD800.wav";
    // The part before the NUL names a file that exists. If the path were cut there, as a C string
    // would be, that file would open and the test would fail.
    const std::u16string withNul = test::U16(dir / "a.wav") + std::u16string(1, u'\0') + u"b";
    test::WriteFile(dir / "a.wav", Pcm16Wave());
    // Besides the two malformed strings: a missing file, a directory and an empty path.
    for (const std::u16string& path : {test::U16(dir / "missing.wav"), test::U16(dir.path()), lone, withNul, std::u16string()}) {
        EXPECT_EQ(OpenSoundFile(path)->Status(), kSourceCannotOpen);
    }
}

TEST(OpenSoundFileTest, NonAsciiPathsReachTheFileSystemAsUtf8) {
    test::TempDir dir;
    // The name mixes characters of different UTF-8 lengths. The last one lies outside the basic
    // plane, so it is a surrogate pair in UTF-16 that must be joined into one four-byte sequence.
    const std::filesystem::path path = dir.path() / std::filesystem::path(u8"Métronome \u2669 \U0001D11E.wav");
    test::WriteFile(path, Pcm16Wave());
    SourceRef source = OpenSoundFile(path.u16string());
    EXPECT_EQ(source->Status(), kSourceUsable);
    EXPECT_EQ(source->GetLength(), 4);
}

TEST(OpenSoundFileTest, SourceKeepsItsFileOpen) {
    test::TempDir dir;
    test::WriteFile(dir / "gone.wav", Pcm16Wave());
    SourceRef source = OpenSoundFile(test::U16(dir / "gone.wav"));
    // On POSIX this removes only the name; the data lives on while a descriptor is open. Reading
    // comes afterwards, so the samples cannot be had by opening the path again.
    std::filesystem::remove(dir / "gone.wav");
    // 16-bit samples are scaled by 16: 100 becomes 1600 and -400 becomes -6400.
    EXPECT_EQ(test::ReadFrames(*source, 4), (std::vector<Sample>{1600, -3200, 4800, -6400}));
}

}  // namespace
}  // namespace tactivo

/*
 * Checks the XOR scrambling of sound files in both directions on real files. A scrambled file is a
 * 15-byte header followed by the payload, each byte XORed with one key byte, so the same key
 * undoes it and the output is 15 bytes shorter. Each test gets a temporary folder of its own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "soundlibrary/scrambled_file.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

namespace tactivo {
namespace {

namespace fs = std::filesystem;
using test::ReadFileText;
using test::WriteFileText;

class ScrambledFileTest : public testing::Test {
protected:
    test::TempDir dir_{"tactivo-scramble"};
    fs::path vq_ = dir_ / "sound.vq";
    fs::path wav_ = dir_ / "sound.wav";
};

TEST_F(ScrambledFileTest, UnscramblingSkipsTheHeaderAndUndoesEachByte) {
    // Header bytes are never read: any 15 bytes do. 'A' ^ 0x20 = 'a'.
    WriteFileText(vq_, std::string(15, '\x01') + "ABC" + std::string(1, '\x20'));
    ASSERT_TRUE(UnscrambleFile(vq_, wav_, 0x20));
    // The last byte is 0x20 ^ 0x20 = 0, so a zero byte must survive as content and not end the
    // text.
    EXPECT_EQ(ReadFileText(wav_), std::string("abc") + '\0');
}

TEST_F(ScrambledFileTest, FilesOfFifteenBytesOrFewerGiveAnEmptyFile) {
    for (std::size_t size : {0u, 1u, 14u, 15u}) {
        SCOPED_TRACE(size);
        WriteFileText(vq_, std::string(size, 'x'));
        // Old content shows that the target is truncated even when there is no payload to write.
        WriteFileText(wav_, "old content");
        ASSERT_TRUE(UnscrambleFile(vq_, wav_, 0x5A));
        EXPECT_TRUE(fs::exists(wav_));
        EXPECT_EQ(fs::file_size(wav_), 0u);
    }
}

TEST_F(ScrambledFileTest, ScramblingThenUnscramblingGivesTheSameBytes) {
    std::string payload;
    // Since 7 is odd, i * 7 runs through all 256 byte values in every 256 steps.
    for (int i = 0; i < 5000; ++i) payload += static_cast<char>(i * 7);
    const fs::path source = dir_ / "source.wav";
    WriteFileText(source, payload);
    ASSERT_TRUE(ScrambleFile(source, vq_, 0xA5));
    const std::string scrambled = ReadFileText(vq_);
    ASSERT_EQ(scrambled.size(), payload.size() + kScrambleHeaderBytes);
    EXPECT_NE(scrambled.substr(kScrambleHeaderBytes), payload);
    ASSERT_TRUE(UnscrambleFile(vq_, wav_, 0xA5));
    EXPECT_EQ(ReadFileText(wav_), payload);
}

TEST_F(ScrambledFileTest, AMissingSourceFailsAndLeavesNothing) {
    EXPECT_FALSE(UnscrambleFile(dir_ / "missing.vq", wav_, 1));
    EXPECT_TRUE(fs::is_empty(dir_.path()));
}

}  // namespace
}  // namespace tactivo

// Inputs the fuzzer once broke the readers with; each must open, read and seek quietly.

#include <gtest/gtest.h>

#include <filesystem>

#include "audio/mp3_source.h"
#include "audio/sound_file.h"
#include "audio/wave_bytes.h"

namespace tactivo {
namespace {

// A failed open is a silent source, which stays at position 0.
void ReadAndSeek(LSoundSource& source, const std::string& name) {
    const bool moves = source.IsUsable();
    const std::int32_t length = source.GetLength();
    EXPECT_GE(length, 0) << name;
    const std::int32_t frames = std::min(length, 1 << 16) + 100;
    test::ReadFrames(source, frames);
    EXPECT_EQ(source.GetPosition(), moves ? frames : 0) << name;
    for (std::int32_t target : {length / 2, -7, length + 3, 1}) {
        source.Seek(target);
        test::ReadFrames(source, 1000);
        EXPECT_EQ(source.GetPosition(), moves ? target + 1000 : 0) << name;
    }
}

TEST(FuzzRegressionTest, EveryKeptInputOpensReadsAndSeeks) {
    const auto folder = std::filesystem::path(TACTIVO_FIXTURES_DIR) / "fuzz";
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        SourceRef source = OpenSoundFile(entry.path().u16string());
        ReadAndSeek(*source, name);
        LMp3Source mp3(entry.path().u16string());
        ReadAndSeek(mp3, name + " as MP3");
        ++inputs;
    }
    EXPECT_GT(inputs, 0);
}

}  // namespace
}  // namespace tactivo

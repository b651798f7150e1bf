#include "engine/usable_sound.h"

#include <gtest/gtest.h>

#include <fstream>

#include "base/text_encoding.h"
#include "support/temp_dir.h"
#include "support/wave_fixture.h"

namespace tactivo {
namespace {

TEST(SoundMillisecondsTest, CountsWholeMillisecondsWithoutRoundingUp) {
    struct Case {
        std::int32_t frames;
        std::int32_t rate;
        std::int32_t ms;
    } cases[] = {
        {0, 44100, 0},        {44, 44100, 0},       {45, 44100, 1},
        {11024, 44100, 249},  // 249.98 ms stays below the limit
        {11025, 44100, 250},  {44100, 44100, 1000}, {88201, 44100, 2000},
        {1, 1, 1000},         {100, 0, 0},          {100, -8000, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SoundMilliseconds(c.frames, c.rate), c.ms) << c.frames << " frames at " << c.rate;
    }
}

TEST(IsUsableSoundTest, TakesOnlyReadableSoundsShorterThanAQuarterSecond) {
    test::TempDir dir;
    struct Case {
        const char* name;
        std::int32_t frames;
        std::int32_t rate;
        bool usable;
    } cases[] = {
        {"empty.wav", 0, 44100, false},
        {"under-a-millisecond.wav", 44, 44100, false},
        {"one-millisecond.wav", 45, 44100, true},
        {"hundred-ms.wav", 4410, 44100, true},
        {"just-under.wav", 11024, 44100, true},
        {"quarter-second.wav", 11025, 44100, false},
        {"quarter-second-8k.wav", 2000, 8000, false},
        {"just-under-8k.wav", 1999, 8000, true},
    };
    for (const auto& c : cases) {
        const auto path = dir / c.name;
        test::WriteWave16(path, c.rate, 1, test::ToneSamples(c.frames, c.rate));
        const SoundCheck check = CheckSound(Utf16FromPath(path));
        EXPECT_EQ(check.lengthFrames, c.frames) << c.name;
        EXPECT_EQ(check.usable, c.usable) << c.name;
        EXPECT_EQ(IsUsableSound(Utf16FromPath(path)), c.usable) << c.name;
    }
}

TEST(IsUsableSoundTest, RefusesFilesThatDoNotOpenAsSound) {
    test::TempDir dir;
    std::ofstream(dir / "notes.wav") << "this is not a sound file\n";
    for (const char* name : {"notes.wav", "missing.wav"}) {
        const SoundCheck check = CheckSound(Utf16FromPath(dir / name));
        EXPECT_NE(check.source->Status(), kSourceUsable) << name;
        EXPECT_FALSE(check.usable) << name;
    }
}

}  // namespace
}  // namespace tactivo

/*
 * Checks the wording of the progress text for given amounts of work and time, then when the line
 * is drawn, redrawn and cleared. A clock moved by hand and a temporary file take the place of real
 * time and a terminal, so the timing is exact and the output can be read back.
 */
#include "cli/render_progress.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace tactivo::cli {
namespace {

struct TextCase {
    const char* name;
    std::uint64_t frames;
    std::uint64_t total;
    std::uint32_t elapsedMs;
    const char* expected;
};

class RenderProgressTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(RenderProgressTextTest, SaysHowFarAndHowLong) {
    const TextCase& c = GetParam();
    EXPECT_EQ(RenderProgressText(c.frames, c.total, 44100, c.elapsedMs), c.expected);
}

// Time left is the elapsed time times frames to go over frames written, rounded up: 1100 ms for
// 1000 of 3000 seconds leaves 2200 ms, shown as 3 s. The percentage is cut, 33.3 to 33. With no
// frames written there is no estimate.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderProgressTextTest,
    testing::Values(
        TextCase{"NothingYet", 0, 44100ull * 3600, 1000, "rendering 0 %, 00:00:00 of 01:00:00 written"},
        TextCase{"AQuarter", 44100ull * 900, 44100ull * 3600, 1000,
                 "rendering 25 %, 00:15:00 of 01:00:00 written, about 3 s left"},
        TextCase{"LeftRoundsUp", 44100ull * 1000, 44100ull * 3000, 1100,
                 "rendering 33 %, 00:16:40 of 00:50:00 written, about 3 s left"},
        TextCase{"MinutesLeft", 44100ull * 60, 44100ull * 6000, 2000,
                 "rendering 1 %, 00:01:00 of 01:40:00 written, about 3 min 18 s left"},
        TextCase{"Done", 44100ull * 10, 44100ull * 10, 1500, "rendering 100 %, 00:00:10 of 00:00:10 written, about 0 s left"},
        TextCase{"NoLength", 0, 0, 1000, "rendering"}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// What the progress line wrote, with its control sequences.
std::string Written(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::string text;
    // An int keeps EOF apart from the byte 0xFF.
    for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    std::fseek(file, 0, SEEK_END);  // further writes go after it
    return text;
}

TEST(RenderProgressTest, ShowsOnATerminalAfterASecondAFewTimesASecondAndClearsAtTheEnd) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    ManualClock clock(5000);
    const std::uint64_t total = 44100ull * 100;
    {
        // The inner scope ends the object's life before the last check, as its destructor clears
        // the line.
        RenderProgress progress(total, 44100, clock, file, true);
        clock.Advance(900);
        progress.Update(total / 10);
        EXPECT_EQ(Written(file), "") << "a short render shows nothing";

        clock.Advance(100);
        progress.Update(total / 5);
        const std::string first = "\rrendering 20 %, 00:00:20 of 00:01:40 written, about 4 s left\x1b[K";
        EXPECT_EQ(Written(file), first);

        clock.Advance(RenderProgress::kRedrawEveryMs - 1);
        progress.Update(total / 4);
        EXPECT_EQ(Written(file), first) << "not redrawn sooner than a few times a second";

        clock.Advance(1);
        // Half is written, so the time left equals the time elapsed: a little over 1000 ms,
        // rounded up to 2 s.
        progress.Update(total / 2);
        EXPECT_EQ(Written(file), first + "\rrendering 50 %, 00:00:50 of 00:01:40 written, about 2 s left\x1b[K");
    }
    EXPECT_TRUE(Written(file).ends_with("\r\x1b[K")) << "cleared when the render ends";
    std::fclose(file);
}

TEST(RenderProgressTest, ShowsNothingWhenNotATerminal) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    ManualClock clock;
    {
        RenderProgress progress(1000, 8000, clock, file, false);
        clock.Advance(5000);
        // On a terminal this update would draw, and the end of the scope would clear.
        progress.Update(500);
    }
    EXPECT_EQ(Written(file), "");
    std::fclose(file);
}

}  // namespace
}  // namespace tactivo::cli

/*
 * Renders tempo maps to wave files through the command line and compares them, mostly sample for
 * sample, with audio computed here independently. Steady, Ramp and Join describe the music as a
 * list of beats, Expected turns that list into samples, and Render writes the map and builds the
 * arguments for the real run. The same three sounds feed both sides, so a difference points to
 * timing, choice of sound or cutting. The remaining tests cover refused options and playing a
 * setlist.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_runner.h"
#include "settings/scoped_folders.h"
#include "support/file_text.h"
#include "support/wave_fixture.h"

namespace tactivo {
namespace {

namespace fs = std::filesystem;

// A low rate keeps files small and frame numbers easy: a quarter note at 120 lasts 0.5 s, or 4000
// frames.
constexpr std::int32_t kRate = 8000;

// One beat of the music as the map means it: its length in seconds and its mark.
struct Beat {
    long double seconds;
    char mark;  // X, x or .
};

// The tempo counts quarter notes whatever the meter, so a beat lasts 60 / tempo * 4 / denominator
// seconds. At 120 a beat of 6/8 takes 240 / (120 * 8) = 0.25 s. The marks in bar repeat for as
// many beats as asked; bar must not be empty.
std::vector<Beat> Steady(int count, long double tempo, int denominator, const std::string& bar) {
    std::vector<Beat> beats;
    for (int i = 0; i < count; ++i) beats.push_back({240.0L / (tempo * denominator), bar[static_cast<std::size_t>(i) % bar.size()]});
    return beats;
}

// The tempo rises or falls evenly per beat, not per second, so the length of a beat is the
// integral of 1 / tempo across it, which gives the logarithm. From 60 to 120 over 6 quarter beats,
// the first goes from 60 to 70 and lasts 240 * ln(70 / 60) / (10 * 4), about 0.925 s. The two
// tempos must differ, or this divides zero by zero.
std::vector<Beat> Ramp(int count, long double from, long double to, int denominator, const std::string& bar) {
    std::vector<Beat> beats;
    for (int i = 0; i < count; ++i) {
        const long double a = from + (to - from) * i / count;
        const long double b = from + (to - from) * (i + 1) / count;
        beats.push_back({240.0L * std::log(b / a) / ((b - a) * denominator), bar[static_cast<std::size_t>(i) % bar.size()]});
    }
    return beats;
}

std::vector<Beat> Join(std::vector<std::vector<Beat>> parts) {
    std::vector<Beat> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Halves round up: 2.5 gives 3.
std::int64_t Nearest(long double frames) { return static_cast<std::int64_t>(std::floor(frames + 0.5L)); }

class SongTest : public testing::Test {
protected:
    SongTest() {
        test::WriteWave16(dir / "accent.wav", kRate, 1, accent);
        test::WriteWave16(dir / "beat.wav", kRate, 1, beat);
        test::WriteWave16(dir / "click.wav", kRate, 1, click);
    }

    // Only prepares a run: it writes the map and returns the arguments for RunCli. Each call
    // replaces song.map, and the runs share out.wav, so a result has to be read before the next
    // run.
    std::vector<std::string> Render(const std::string& map, std::vector<std::string> extra = {}) {
        test::WriteFileText(dir / "song.map", map);
        std::vector<std::string> args{"render", "--output", (dir / "out.wav").string(), "--map",
                                      (dir / "song.map").string(), "--accent", (dir / "accent.wav").string(),
                                      "--beat", (dir / "beat.wav").string(), "--click", (dir / "click.wav").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }

    // The file the map should make: every click where the exact time of the music before it
    // falls, rounded to the frame; each sound for at most half the gap to the next click.
    std::vector<std::int16_t> Expected(const std::vector<Beat>& beats, int subdivisions) const {
        // A silent click has a null sound but keeps its place in the list, because its time still
        // limits how long the sound before it may last.
        struct Click {
            std::int64_t at;
            const std::vector<std::int16_t>* sound;
        };
        std::vector<Click> clicks;
        // Kept in unrounded seconds. Rounding happens only when a click is placed, so errors never
        // add up from beat to beat.
        long double t = 0;
        for (const Beat& b : beats) {
            for (int k = 0; k < subdivisions; ++k) {
                // A '.' silences the whole beat, subdivisions included. Otherwise the mark decides
                // only the first click, and the later ones use the click sound.
                const std::vector<std::int16_t>* sound =
                    b.mark == '.' ? nullptr : k > 0 ? &click : b.mark == 'X' ? &accent : &beat;
                clicks.push_back({Nearest((t + b.seconds * k / subdivisions) * kRate), sound});
            }
            t += b.seconds;
        }
        const std::int64_t length = Nearest(t * kRate);
        std::vector<std::int16_t> out(static_cast<std::size_t>(length), 0);
        for (std::size_t i = 0; i < clicks.size(); ++i) {
            // The last click has no successor, so the end of the music limits it.
            const std::int64_t next = i + 1 < clicks.size() ? clicks[i + 1].at : length;
            if (!clicks[i].sound) continue;
            // With three subdivisions at a steady 200, a beat is 2400 frames and the gap 800, so
            // at most 400 frames play: the 500-frame beat sound is cut, while the 300-frame accent
            // is heard whole.
            const std::int64_t plays = std::min<std::int64_t>(static_cast<std::int64_t>(clicks[i].sound->size()),
                                                              (next - clicks[i].at) / 2);
            for (std::int64_t j = 0; j < plays; ++j) out[static_cast<std::size_t>(clicks[i].at + j)] = (*clicks[i].sound)[static_cast<std::size_t>(j)];
        }
        return out;
    }

    test::FreshSettingsFolders folders;
    test::TempDir dir;
    // The three sounds differ in length, pitch and level, so using the wrong one changes the
    // samples. They are initialised before the constructor body writes them to disk.
    std::vector<std::int16_t> accent = test::ToneSamples(300, kRate, 1200.0, 20000.0);
    std::vector<std::int16_t> beat = test::ToneSamples(500, kRate, 800.0, 15000.0);
    std::vector<std::int16_t> click = test::ToneSamples(60, kRate, 2000.0, 9000.0);
};

TEST_F(SongTest, AMapRendersWholeWithEveryClickAtItsExactTime) {
    // Each case gives the map text and, written out separately, the beats it should mean. "2 3/4"
    // is two bars of three, hence 6 beats, and a tempo list gives one tempo to each beat of the
    // bar. Where a map has no pattern, the first beat of each bar is accented, as in "Xx" for 2/2.
    struct Case {
        const char* name;
        const char* map;
        int subdivisions;
        std::vector<Beat> beats;
    } cases[] = {
        {"a ramp", "2 3/4 60-120 Xx.", 1, Ramp(6, 60, 120, 4, "Xx.")},
        {"a ramp down with subdivisions", "1 5/4 200-97", 3, Ramp(5, 200, 97, 4, "Xxxxx")},
        {"a tempo list", "1 60,90,120,185.5 X.xX", 2,
         Join({Steady(1, 60, 4, "X"), Steady(1, 90, 4, "."), Steady(1, 120, 4, "x"), Steady(1, 185.5L, 4, "X")})},
        {"6/8 then 2/2", "intro: 2 6/8 120 X..x..\nverse: 3 2/2 70", 1,
         Join({Steady(12, 120, 8, "X..x.."), Steady(6, 70, 2, "Xx")})},
    };
    for (const Case& c : cases) {
        std::vector<std::string> extra;
        if (c.subdivisions > 1) extra = {"--subdiv", std::to_string(c.subdivisions)};
        const test::CliResult run = test::RunCli(Render(c.map, extra));
        ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
        EXPECT_EQ(test::ReadWave16Samples(dir / "out.wav"), Expected(c.beats, c.subdivisions)) << c.name;
    }
}

TEST_F(SongTest, AVolumeScalesItsEntryAlone) {
    // Three entries of one bar each, identical except for volume: full by default, then half, then
    // silent.
    ASSERT_EQ(test::RunCli(Render("1 2/4 120\n1 2/4 120 0.5\n1 2/4 120 0\n")).status, 0);
    const std::vector<std::int16_t> samples = test::ReadWave16Samples(dir / "out.wav");
    const std::vector<std::int16_t> full = Expected(Steady(6, 120, 4, "Xx"), 1);
    ASSERT_EQ(samples.size(), full.size());
    // Two quarter beats at 120 are 2 * 4000 frames.
    const std::size_t bar = 8000;
    for (std::size_t i = 0; i < full.size(); ++i) {
        const double volume = i < bar ? 1.0 : i < 2 * bar ? 0.5 : 0.0;
        // Scaling has to round to whole samples, so a difference of one is allowed.
        ASSERT_NEAR(samples[i], full[i] * volume, 1.0) << "frame " << i;
    }
}

TEST_F(SongTest, ALongSteadyMapEndsWithinAFrameOfItsExactLength) {
    // A beat at 92 is about 5217.39 frames. Dropping the fraction at each of the 800 beats would
    // end the file some 313 frames early, so a long map exposes drift that a short one would hide.
    ASSERT_EQ(test::RunCli(Render("200 92")).status, 0);
    const std::vector<std::int16_t> samples = test::ReadWave16Samples(dir / "out.wav");
    EXPECT_LE(std::abs(static_cast<long double>(samples.size()) - 800.0L * 60 * kRate / 92), 0.5L);
    EXPECT_EQ(samples, Expected(Steady(800, 92, 4, "Xxxx"), 1));
}

TEST_F(SongTest, ALabelStartsTheMapThereAndACountInComesFirst) {
    // The intro is skipped entirely. The count-in takes the meter and tempo of the labelled entry,
    // but accents its own first beat ("Xxx") rather than following the entry's pattern "xXx".
    ASSERT_EQ(test::RunCli(Render("intro: 4 200\nverse: 1 3/4 96 xXx\n", {"--label", "verse", "--count-in", "1"})).status, 0);
    EXPECT_EQ(test::ReadWave16Samples(dir / "out.wav"), Expected(Join({Steady(3, 96, 4, "Xxx"), Steady(3, 96, 4, "xXx")}), 1));
}

TEST_F(SongTest, RefusalsNameTheProblemAndWriteNothing) {
    const std::string map = (dir / "song.map").string();
    test::WriteFileText(dir / "song.map", "8 120\n");
    test::WriteFileText(dir / "bad.map", "8 120\n\n4 6/8 120 X.x\n");
    const std::string bad = (dir / "bad.map").string();
    // The good map is used wherever an option is at fault, so the refusal cannot come from the map
    // itself. The setlist "Gig" is never saved here, so the option checks that name it must come
    // before the lookup.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"render", "--output", "x.wav", "--map", bad}, bad + ":3: expected a pattern of 6 beats, not 3 ('X.x')"},
        {{"render", "--output", "x.wav", "--map", map, "--label", "coda"}, "no label 'coda' in " + map},
        {{"render", "--output", "x.wav", "--map", map, "--tempo", "100"},
         "'--tempo' cannot be used with --map (the map gives the tempo and meter; only --count-in and --subdiv apply)"},
        {{"render", "--output", "x.wav", "--map", map, "--ramp-to", "100"},
         "'--ramp-to' cannot be used with --map (the map gives the tempo and meter; only --count-in and --subdiv apply)"},
        {{"render", "--output", "x.wav", "--map", map, "--pattern", "Xx"},
         "'--pattern' cannot be used with --map (the map gives the tempo and meter; only --count-in and --subdiv apply)"},
        {{"render", "--output", "x.wav", "--label", "coda", "--seconds", "1"}, "'--label' needs --map"},
        {{"render", "--output", "x.wav", "--setlist", "Gig"}, "unknown option '--setlist' for render"},
        {{"play", "--entry", "2"}, "'--entry' needs --setlist"},
        {{"play", "--map", map, "--setlist", "Gig"}, "--map and --setlist cannot be used together"},
        {{"play", "--setlist", "Gig", "--count-in", "1"},
         "'--count-in' cannot be used with --setlist (its entries give the rhythm; only --subdiv applies, to its maps)"},
        {{"play", "--setlist", "Gig"}, "no setlist named 'Gig'"},
        {{"play", "--setlist", "Gig", "--entry", "0"}, "'--entry' needs the number of an entry, from 1, not '0'"},
    };
    for (const auto& c : cases) {
        const test::CliResult run = test::RunCli(c.args);
        EXPECT_EQ(run.status, 2) << test::JoinedArgs(c.args);
        EXPECT_EQ(run.err, "tactivo-cli: " + c.message + "\n") << test::JoinedArgs(c.args);
        // The name is relative, so this looks in the working folder, where a refused render would
        // have left its file.
        EXPECT_FALSE(fs::exists("x.wav")) << test::JoinedArgs(c.args);
    }
}

TEST_F(SongTest, PlayingASetlistNamesEachEntryAndGoesOnByItself) {
    test::WriteFileText(dir / "song.map", "tune: 1 2/4 240\n");
    ASSERT_EQ(test::RunCli({"preset", "save", "Fast", "--tempo", "240", "--measure", "2"}).status, 0);
    // The preset has to exist while the setlist is saved and is deleted only afterwards, which
    // leaves two entries that cannot play around one that can.
    ASSERT_EQ(test::RunCli({"setlist", "save", "Gig", "Fast@1", "map:" + (dir / "song.map").string() + "@end",
                            "Fast"}).status, 0);
    ASSERT_EQ(test::RunCli({"preset", "delete", "fast"}).status, 0);
    // Both presets have gone: only the map can play, and the setlist ends with it.
    const test::CliResult run = test::RunCli({"play", "--setlist", "gig", "--device", "Silent Output", "--seconds", "5"});
    EXPECT_EQ(run.status, 0) << run.err;
    // One line for each entry that is skipped, so the same preset is named twice. The output below
    // still counts the map as 2 of 3: skipped entries keep their place.
    EXPECT_EQ(run.err, "tactivo-cli: skipping 'Fast': no preset named 'Fast'\n"
                       "tactivo-cli: skipping 'Fast': no preset named 'Fast'\n");
    EXPECT_EQ(run.out, "2/3 song.map (tune) · 240 bpm · bar 1\n"
                       "stopped\n");
}

}  // namespace
}  // namespace tactivo

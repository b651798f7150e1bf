#include "engine/tempo_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "support/temp_dir.h"

namespace tactivo {
namespace {

constexpr BeatMark X = BeatMark::kAccent;
constexpr BeatMark x = BeatMark::kBeat;
constexpr BeatMark o = BeatMark::kSilent;

TempoMapEntry OnlyEntry(std::string_view line) {
    const TempoMapParse parsed = ParseTempoMap(line, "song.map");
    EXPECT_TRUE(parsed.map) << line << ": " << parsed.error;
    if (!parsed.map || parsed.map->entries.size() != 1) return {};
    return parsed.map->entries[0];
}

TEST(TempoMapTest, ReadsEveryFieldOfALine) {
    struct Case {
        const char* line;
        std::string label;
        std::int64_t bars;
        std::int32_t beats, denominator;
        MapTempoKind kind;
        std::vector<double> tempi;
        std::vector<BeatMark> marks;
        double volume;
    } cases[] = {
        {"8 120", "", 8, 4, 4, MapTempoKind::kSteady, {120}, {X, x, x, x}, 1.0},
        {"intro: 8 96", "intro", 8, 4, 4, MapTempoKind::kSteady, {96}, {X, x, x, x}, 1.0},
        {"intro:8 96", "intro", 8, 4, 4, MapTempoKind::kSteady, {96}, {X, x, x, x}, 1.0},
        {"  verse:\t12 6/8 132.5 X..x.. 0.5  ", "verse", 12, 6, 8, MapTempoKind::kSteady, {132.5},
         {X, o, o, x, o, o}, 0.5},
        {"4 120-140 X.x.", "", 4, 4, 4, MapTempoKind::kGradual, {120, 140}, {X, o, x, o}, 1.0},
        {"1 3/4 90,100.,110.25", "", 1, 3, 4, MapTempoKind::kPerBeat, {90, 100, 110.25}, {X, x, x}, 1.0},
        {"2 2/2 60 .5", "", 2, 2, 2, MapTempoKind::kSteady, {60}, {X, x}, 0.5},
        {"2 2/2 60 xX 2", "", 2, 2, 2, MapTempoKind::kSteady, {60}, {x, X}, 2.0},
        {"1 1/4 60 .", "", 1, 1, 4, MapTempoKind::kSteady, {60}, {o}, 1.0},
        {"3 100 0", "", 3, 4, 4, MapTempoKind::kSteady, {100}, {X, x, x, x}, 0.0},
        {"3 100 # a comment X.x.", "", 3, 4, 4, MapTempoKind::kSteady, {100}, {X, x, x, x}, 1.0},
        {"bridge: 8 3/4 140 0.5 # softer", "bridge", 8, 3, 4, MapTempoKind::kSteady, {140}, {X, x, x},
         0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const TempoMapEntry e = OnlyEntry(c.line);
        EXPECT_EQ(e.label, c.label);
        EXPECT_EQ(e.bars, c.bars);
        EXPECT_EQ(e.beats, c.beats);
        EXPECT_EQ(e.denominator, c.denominator);
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.tempi, c.tempi);
        EXPECT_EQ(e.marks, c.marks);
        EXPECT_EQ(e.volume, c.volume);
    }
}

TEST(TempoMapTest, RefusesALineWithItsNumberAndWhatWasExpected) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"8 120\n\n# comment\nabc 120\n", "song.map:4: expected the number of bars"},
        {"", "song.map: expected at least one entry (bars and a tempo)"},
        {"# nothing\n\n", "song.map: expected at least one entry (bars and a tempo)"},
        {"intro:\n", "song.map:1: expected the number of bars"},
        {": 8 120", "song.map:1: expected a label before ':'"},
        {"-8 120", "song.map:1: expected the number of bars"},
        {"8.5 120", "song.map:1: expected the number of bars"},
        {"0 120", "song.map:1: expected at least 1 bar, not 0"},
        {"100001 120", "song.map:1: expected at most 100000 bars"},
        {"8", "song.map:1: expected the tempo"},
        {"8 3/4", "song.map:1: expected the tempo"},
        {"8 3/ 120", "song.map:1: expected the meter as beats/denominator, each 1 to 64, not '3/'"},
        {"8 0/4 120", "song.map:1: expected the meter as beats/denominator, each 1 to 64, not '0/4'"},
        {"8 65/4 120", "song.map:1: expected the meter as beats/denominator, each 1 to 64, not '65/4'"},
        {"8 4/0 120", "song.map:1: expected the meter as beats/denominator, each 1 to 64, not '4/0'"},
        {"8 fast", "song.map:1: expected the tempo (T, T1-T2 or T1,T2,...), not 'fast'"},
        {"8 1e2", "song.map:1: expected the tempo (T, T1-T2 or T1,T2,...), not '1e2'"},
        {"8 +120", "song.map:1: expected the tempo (T, T1-T2 or T1,T2,...), not '+120'"},
        {"8 1.2.3", "song.map:1: expected the tempo (T, T1-T2 or T1,T2,...), not '1.2.3'"},
        {"8 120-", "song.map:1: expected the tempo (T, T1-T2 or T1,T2,...), not '120-'"},
        {"8 0", "song.map:1: expected a tempo from 1 to 1000, not '0'"},
        {"8 100-1200", "song.map:1: expected a tempo from 1 to 1000, not '1200'"},
        {"1 2/4 90,100,110", "song.map:1: expected 2 tempos (one a beat of 1 bars of 2), not 3"},
        {"2 2/4 90,100,110", "song.map:1: expected 4 tempos (one a beat of 2 bars of 2), not 3"},
        {"8 120\n8 6/8 120 X.x.", "song.map:2: expected a pattern of 6 beats, not 4 ('X.x.')"},
        {"8 120 Xxyx", "song.map:1: expected a pattern of X, x and . or a volume, not 'Xxyx'"},
        {"8 120 2.5", "song.map:1: expected a volume from 0 to 2, not '2.5'"},
        {"8 120 Xxxx 1 extra", "song.map:1: expected the end of the entry, not 'extra'"},
        {"8 120 1 Xxxx", "song.map:1: expected the end of the entry, not 'Xxxx'"},
        {"8 120\r\n0 120\r\n", "song.map:2: expected at least 1 bar, not 0"},
    };
    for (const Case& c : cases) {
        const TempoMapParse parsed = ParseTempoMap(c.text, "song.map");
        EXPECT_FALSE(parsed.map) << c.text;
        EXPECT_EQ(parsed.error, c.error) << c.text;
    }
}

TEST(TempoMapTest, KeepsEntriesInOrderWithTheirLines) {
    const TempoMapParse parsed = ParseTempoMap(
        "intro: 2 96\n"
        "# the verse\n"
        "verse: 3 6/8 120\n"
        "\n"
        "        1 120-140\n",
        "song.map");
    ASSERT_TRUE(parsed.map) << parsed.error;
    const TempoMap& map = *parsed.map;
    ASSERT_EQ(map.entries.size(), 3u);
    EXPECT_EQ(map.entries[0].line, 1);
    EXPECT_EQ(map.entries[1].line, 3);
    EXPECT_EQ(map.entries[2].line, 5);
    EXPECT_EQ(map.EntryLabelled("verse"), 1u);
    EXPECT_EQ(map.EntryLabelled("Verse"), std::nullopt);
    EXPECT_EQ(map.EntryOfBar(0), 0u);
    EXPECT_EQ(map.EntryOfBar(1), 0u);
    EXPECT_EQ(map.EntryOfBar(2), 1u);
    EXPECT_EQ(map.EntryOfBar(4), 1u);
    EXPECT_EQ(map.EntryOfBar(5), 2u);
    EXPECT_EQ(map.EntryOfBar(0, 1), 1u);
    EXPECT_EQ(map.EntryOfBar(3, 1), 2u);
}

TEST(TempoMapTest, BeatLengthsFollowTheDenominatorAndTheLogarithmicMean) {
    struct Case {
        const char* line;
        std::int64_t beat;
        double seconds;
    } cases[] = {
        {"1 120", 0, 0.5},
        {"1 6/8 120", 5, 0.25},       // an eighth note
        {"1 2/2 120", 1, 1.0},        // a half note
        {"1 3/4 60,120,240", 2, 0.25},
        {"1 2/4 60-120", 0, 240.0 * std::log(90.0 / 60.0) / (30.0 * 4)},
        {"1 2/4 60-120", 1, 240.0 * std::log(120.0 / 90.0) / (30.0 * 4)},
        {"1 2/4 100-100", 1, 0.6},
    };
    for (const Case& c : cases) {
        const TempoMapEntry e = OnlyEntry(c.line);
        EXPECT_NEAR(e.BeatSeconds(c.beat), c.seconds, 1e-12) << c.line << " beat " << c.beat;
    }
}

TEST(TempoMapTest, AFileThatCannotBeReadIsAnErrorNamingIt) {
    test::TempDir dir;
    const std::filesystem::path missing = dir.path() / "gone.map";
    const TempoMapParse gone = ReadTempoMap(missing);
    EXPECT_FALSE(gone.map);
    EXPECT_EQ(gone.error, "cannot read the tempo map '" + missing.string() + "': No such file or directory");

    const std::filesystem::path song = dir.path() / "song.map";
    std::ofstream(song) << "2 120\n2 3/4 abc\n";
    EXPECT_EQ(ReadTempoMap(song).error, song.string() + ":2: expected the tempo (T, T1-T2 or T1,T2,...), not 'abc'");
}

}  // namespace
}  // namespace tactivo

/*
 * Plays tempo maps written as text and compares each click with a position worked out
 * independently from exact time. Parsed turns the text into a map, Play collects the clicks and
 * bars of a schedule, and Steady, Ramp and Join describe the same music as beats in seconds, which
 * ExactClicks turns into frames. The two click lists must match frame for frame. Further tests
 * cover long maps, starting from a label with a count-in, and what happens after the end.
 */
#include "engine/tempo_map_schedule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tactivo {
namespace {

// Short names so that expected bars look like the map text: "Xx." is written {X, x, o}, with o for
// the dot.
constexpr BeatMark X = BeatMark::kAccent;
constexpr BeatMark x = BeatMark::kBeat;
constexpr BeatMark o = BeatMark::kSilent;

TempoMap Parsed(std::string_view text) {
    TempoMapParse parsed = ParseTempoMap(text, "test.map");
    EXPECT_TRUE(parsed.map) << parsed.error;
    // After a failed parse the test goes on with an empty map, so the empty optional is not read.
    return parsed.map ? *parsed.map : TempoMap{};
}

// One click as heard: its first frame in the track, the mark of its beat, the bar's gain.
struct Click {
    std::int64_t frame;
    BeatMark mark;
    bool subdivision;
    float gain;
    bool operator==(const Click&) const = default;
};

void PrintTo(const Click& c, std::ostream* out) {
    *out << c.frame << "/" << static_cast<int>(c.mark) << (c.subdivision ? "s" : "") << "/" << c.gain;
}

struct Played {
    std::vector<Click> clicks;
    std::vector<BarPlan> bars;
    std::int64_t frames = 0;
};

// Has no limit on bars, so it suits only maps that come to an end.
Played Play(TempoMapSchedule& schedule) {
    Played played;
    BarPlan bar;
    while (schedule.NextBar(bar)) {
        for (std::int32_t i = 0; i < bar.Clicks(); ++i) {
            // Click starts count from the bar, so the frames of the bars before are added.
            // Dividing the click number by the subdivisions gives its beat, and a remainder means
            // it lies between beats: with 3 to a beat, click 4 belongs to beat 1 and is a
            // subdivision.
            played.clicks.push_back({played.frames + bar.clickStart[static_cast<std::size_t>(i)],
                                     bar.marks[static_cast<std::size_t>(i / bar.subdivisions)],
                                     i % bar.subdivisions != 0, bar.gain});
        }
        played.frames += bar.Frames();
        played.bars.push_back(bar);
    }
    return played;
}

// A beat of the expected music: how long it lasts in seconds, its mark and gain.
struct Beat {
    long double seconds;
    BeatMark mark;
    float gain = 1.0f;
};

// Halves go up, so 2.5 becomes 3.
std::int64_t Nearest(long double frames) { return static_cast<std::int64_t>(std::floor(frames + 0.5L)); }

// Each beat starts where the exact time of the beats before it falls, and its subdivision
// clicks divide it evenly.
std::vector<Click> ExactClicks(const std::vector<Beat>& beats, std::int32_t rate, std::int32_t subdivisions,
                               std::int64_t* length) {
    std::vector<Click> clicks;
    // Kept in seconds and never rounded; only the click positions are. At 44100 Hz and 92 bpm a
    // beat is 28760.87 frames, so beat 4 falls on 115043, whereas adding up beats rounded to 28761
    // would give 115044.
    long double t = 0;
    for (const Beat& beat : beats) {
        for (std::int32_t k = 0; k < subdivisions; ++k) {
            clicks.push_back({Nearest((t + beat.seconds * k / subdivisions) * rate), beat.mark, k != 0, beat.gain});
        }
        t += beat.seconds;
    }
    *length = Nearest(t * rate);
    return clicks;
}

// Tempo counts quarter notes whatever the meter, so a beat lasts 60 / tempo * 4 / denominator
// seconds: an eighth at 120 is 240 / (120 * 8) = 0.25 s. The marks of one bar repeat for as many
// beats as are asked for.
std::vector<Beat> Steady(int count, long double tempo, int denominator, std::vector<BeatMark> bar, float gain = 1.0f) {
    std::vector<Beat> beats;
    for (int i = 0; i < count; ++i) {
        beats.push_back({240.0L / (tempo * denominator), bar[static_cast<std::size_t>(i) % bar.size()], gain});
    }
    return beats;
}

// The tempo rises evenly over the beats, so a beat's length is the integral of its reciprocal,
// which gives the logarithm. From 60 to 120 in six quarter beats, the first runs from 60 to 70 and
// lasts 6 * ln(70 / 60), about 0.925 s. The two ends must differ, or b - a is zero.
std::vector<Beat> Ramp(int count, long double from, long double to, int denominator, std::vector<BeatMark> bar,
                       float gain = 1.0f) {
    std::vector<Beat> beats;
    for (int i = 0; i < count; ++i) {
        const long double a = from + (to - from) * i / count;
        const long double b = from + (to - from) * (i + 1) / count;
        beats.push_back({240.0L * std::log(b / a) / ((b - a) * denominator), bar[static_cast<std::size_t>(i) % bar.size()], gain});
    }
    return beats;
}

std::vector<Beat> Join(std::vector<std::vector<Beat>> parts) {
    std::vector<Beat> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(TempoMapScheduleTest, EveryClickLiesWhereTheExactTimeOfTheMusicBeforeItFalls) {
    // A ramp spreads over all bars of its line, six beats for "2 3/4", and does not start again in
    // each. A comma list gives each beat its own tempo. A volume holds for its own line only, and
    // at 0 the clicks are still planned, with a gain of 0.
    struct Case {
        const char* name;
        const char* map;
        std::vector<Beat> beats;
    } cases[] = {
        {"ramp up", "2 3/4 60-120 Xx.", Ramp(6, 60, 120, 4, {X, x, o})},
        {"ramp down in 7/8", "2 7/8 180-95", Ramp(14, 180, 95, 8, {X, x, x, x, x, x, x})},
        {"tempo list", "1 60,90,120,185.5", Join({Steady(1, 60, 4, {X}), Steady(1, 90, 4, {x}),
                                                   Steady(1, 120, 4, {x}), Steady(1, 185.5L, 4, {x})})},
        {"6/8 then 2/2", "2 6/8 120 X..x..\n3 2/2 70",
         Join({Steady(12, 120, 8, {X, o, o, x, o, o}), Steady(6, 70, 2, {X, x})})},
        {"a volume", "1 3/4 100 0.5\n1 3/4 100\n1 3/4 100 X.. 0",
         Join({Steady(3, 100, 4, {X, x, x}, 0.5f), Steady(3, 100, 4, {X, x, x}),
               Steady(3, 100, 4, {X, o, o}, 0.0f)})},
        {"steady, ramp, steady", "1 97\n1 97-131\n1 131",
         Join({Steady(4, 97, 4, {X, x, x, x}), Ramp(4, 97, 131, 4, {X, x, x, x}), Steady(4, 131, 4, {X, x, x, x})})},
    };
    for (const Case& c : cases) {
        for (std::int32_t rate : {44100, 22050, 48000}) {
            for (std::int32_t subdivisions : {1, 3, 4}) {
                SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(rate) + " Hz, " +
                             std::to_string(subdivisions) + " a beat");
                // A new schedule for each rate and subdivision, since playing one uses it up.
                TempoMapSchedule schedule(Parsed(c.map), rate, subdivisions);
                const Played played = Play(schedule);
                std::int64_t length = 0;
                EXPECT_EQ(played.clicks, ExactClicks(c.beats, rate, subdivisions, &length));
                EXPECT_EQ(played.frames, length);
            }
        }
    }
}

TEST(TempoMapScheduleTest, ALongSteadyMapEndsWhereItsExactLengthDoes) {
    for (std::int32_t rate : {44100, 48000, 8000}) {
        TempoMapSchedule schedule(Parsed("200 92"), rate, 2);
        const Played played = Play(schedule);
        ASSERT_EQ(played.bars.size(), 200u);
        // Beat k at k * 60 / 92 seconds; halves of a frame round up.
        const std::int64_t perMinute = std::int64_t{60} * rate;
        for (std::int64_t k = 0; k < 800; ++k) {
            const Click& beat = played.clicks[static_cast<std::size_t>(2 * k)];
            // Whole-number form of k * perMinute / 92 rounded to the nearest frame: numerator and
            // denominator are doubled and 92 is added for the half. For k = 1 at 44100 Hz that is
            // 5292092 / 184, cut to 28761. There are two clicks to a beat, so beat k is click 2k.
            ASSERT_EQ(beat.frame, (2 * k * perMinute + 92) / 184) << "beat " << k << " at " << rate;
        }
        EXPECT_EQ(played.frames, (2 * 800 * perMinute + 92) / 184) << rate;
        // However many bars have been played, the end may be off by no more than the rounding of
        // one position.
        EXPECT_LE(std::abs(static_cast<long double>(played.frames) - 800.0L * 60 * rate / 92), 0.5L);
    }
}

TEST(TempoMapScheduleTest, BarsCarryTheirTempoMeterAndNumberFromALabelWithACountIn) {
    const TempoMap map = Parsed("intro: 1 80\nverse: 2 3/4 100-130 x.X 0.25\n");
    // Starts at the entry labelled "verse", so the intro is not heard, and puts two count-in bars
    // before it.
    TempoMapSchedule schedule(map, 44100, 2, *map.EntryLabelled("verse"), 2);
    const Played played = Play(schedule);
    ASSERT_EQ(played.bars.size(), 4u);
    struct Expected {
        std::int64_t number;
        bool countIn;
        double tempo;
        std::vector<BeatMark> marks;
        float gain;
    } expected[] = {
        {-2, true, 100, {X, x, x}, 0.25f},
        {-1, true, 100, {X, x, x}, 0.25f},
        {0, false, 100, {x, o, X}, 0.25f},
        {1, false, 115, {x, o, X}, 0.25f},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        const BarPlan& bar = played.bars[i];
        EXPECT_EQ(bar.number, expected[i].number);
        EXPECT_EQ(bar.countIn, expected[i].countIn);
        EXPECT_DOUBLE_EQ(bar.tempo, expected[i].tempo);
        EXPECT_EQ(bar.beats, 3);
        EXPECT_EQ(bar.subdivisions, 2);
        EXPECT_EQ(std::vector<BeatMark>(bar.marks.begin(), bar.marks.begin() + 3), expected[i].marks);
        EXPECT_EQ(bar.gain, expected[i].gain);
    }
    // The count-in is steady at the starting tempo: 0.6 s a beat.
    EXPECT_EQ(played.bars[0].Frames(), 3 * 26460);
    // The map's own bars then ramp as if it had started there.
    std::int64_t length = 0;
    // The six beats of the count-in stay at 100, and the ramp begins only after them.
    const std::vector<Click> exact =
        ExactClicks(Join({Steady(6, 100, 4, {X, x, x}, 0.25f), Ramp(6, 100, 130, 4, {x, o, X}, 0.25f)}), 44100, 2, &length);
    EXPECT_EQ(played.clicks, exact);
    EXPECT_EQ(played.frames, length);
}

TEST(TempoMapScheduleTest, AnEndedMapStaysEnded) {
    TempoMapSchedule schedule(Parsed("1 2/4 120"), 44100, 1);
    BarPlan bar;
    EXPECT_TRUE(schedule.NextBar(bar));
    EXPECT_FALSE(schedule.NextBar(bar));
    // Asked twice, as a caller may ask again after the end and must not get the map from the
    // start.
    EXPECT_FALSE(schedule.NextBar(bar));

    const TempoMap map = Parsed("1 120");
    // Entry 1 lies past the only entry, 0, so even the two bars of count-in are left out.
    TempoMapSchedule pastTheEnd(map, 44100, 1, 1, 2);  // no count-in for nothing to play
    EXPECT_FALSE(pastTheEnd.NextBar(bar));
}

}  // namespace
}  // namespace tactivo

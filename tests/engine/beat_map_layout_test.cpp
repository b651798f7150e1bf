/*
 * Checks that LayBeatMap turns a bar schedule into a map that gives the right bar, beat and tick
 * for a frame, inside its table and far past it. A Case makes a fresh schedule on request, because
 * NextBar moves a schedule forward: one without the count-in is laid into the map, and another
 * with it is played out by PlayedBars as the reference. Expected positions are computed from the
 * played click frames and compared exactly. Two smaller tests pin down where the table stops and a
 * few positions worked by hand.
 */
#include "engine/beat_map_layout.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/practice_schedule.h"
#include "engine/tempo_map_schedule.h"

namespace tactivo {

// Found by the test framework beside the type.
void PrintTo(const BeatPosition& p, std::ostream* out) {
    *out << "bar " << p.bar << " beat " << p.beat << " tick " << p.tick << " of " << p.beatsPerBar << "/"
         << p.beatType << " at " << p.bpm << " bpm from tick " << p.barStartTick;
}

namespace {

// These select a measure and are not beat counts: 3 selects the bar of four beats.
constexpr std::int32_t kMeasure4 = 3;
constexpr std::int32_t kMeasure7Of4And3 = 9;
constexpr std::int32_t kMeasure7Of3And4 = 10;

// A bar as a schedule played it, placed in the track.
struct PlayedBar {
    std::int64_t start = 0;
    std::vector<std::int64_t> beatStarts;  // in the track, then the bar's end
    std::int32_t beatType = 4;
    // Counts beats of beatType, not quarter notes.
    double bpm = 0;
    double startTick = 0;
};

// The bars a schedule plays after its count-in, frame 0 at the first; past its end the last
// bar again, as often as asked.
std::vector<PlayedBar> PlayedBars(BarSchedule& schedule, std::size_t count) {
    std::vector<PlayedBar> bars;
    BarPlan plan;
    std::int64_t frame = 0;
    double ticks = 0;
    while (bars.size() < count) {
        PlayedBar bar;
        if (schedule.NextBar(plan)) {
            // Skipped before frame and ticks move, so the first bar after the count-in starts at
            // frame 0, tick 0.
            if (plan.countIn) continue;
            for (std::int32_t b = 0; b <= plan.beats; ++b) {
                // Every subdivisions-th click starts a beat. The loop runs to b == beats because
                // the entry after the last click is the bar's end, which gives the last beat a
                // length too.
                bar.beatStarts.push_back(frame + plan.clickStart[static_cast<std::size_t>(b * plan.subdivisions)]);
            }
            bar.beatType = plan.beatUnit;
            // The plan's tempo is in quarter notes: 90 in 6/8 makes 90 * 8 / 4 = 180 eighths a
            // minute.
            bar.bpm = plan.tempo * plan.beatUnit / 4.0;
        } else {
            // A schedule that played nothing has no last bar to repeat, and back() on an empty
            // vector is undefined.
            if (bars.empty()) break;
            bar = bars.back();
            const std::int64_t shift = frame - bar.start;
            for (std::int64_t& b : bar.beatStarts) b += shift;
        }
        bar.start = frame;
        bar.startTick = ticks;
        frame = bar.beatStarts.back();
        // beatStarts holds one entry more than the bar has beats, and a beat is 1920 ticks
        // whatever its unit, so 6/8 advances by 11520.
        ticks += 1920.0 * static_cast<double>(bar.beatStarts.size() - 1);
        bars.push_back(bar);
    }
    return bars;
}

struct Case {
    std::string name;
    // A fresh schedule each call; countIn: with the count-in the track plays.
    std::function<std::unique_ptr<BarSchedule>(bool countIn)> schedule;
    // Passed to LayBeatMap with the schedule; empty for a tempo map, whose last bar repeats
    // instead.
    std::optional<SteadyBeats> steady;
    // How many bars to compare beyond those in the map's table.
    std::size_t barsChecked;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

ScheduleRhythm Rhythm(std::int32_t rate, std::int32_t tempo, std::int32_t measure, std::int32_t subdivisions) {
    return {rate, tempo, measure, subdivisions, std::nullopt};
}

Case PracticeCase(std::string name, const ScheduleRhythm& rhythm, PracticeOptions options, std::size_t bars) {
    // Captures by value, since the closure outlives the arguments. The schedule's last flag leaves
    // the count-in out, hence the negation.
    auto make = [rhythm, options](bool countIn) -> std::unique_ptr<BarSchedule> {
        return std::make_unique<PracticeSchedule>(rhythm, options, !countIn);
    };
    return {std::move(name), make, PracticeSteadyBeats(rhythm, options), bars};
}

Case MapCase(std::string name, std::string_view text, std::int32_t rate, std::int32_t subdivisions) {
    // The text must parse, as the result is dereferenced unchecked. The closure owns the map its
    // schedules are built from, so keep the Case alive while one is in use.
    const TempoMap map = *ParseTempoMap(text, "test.map").map;
    auto make = [map, rate, subdivisions](bool countIn) -> std::unique_ptr<BarSchedule> {
        return std::make_unique<TempoMapSchedule>(map, rate, subdivisions, 0, countIn ? 1 : 0);
    };
    return {std::move(name), make, std::nullopt, 12};
}

std::vector<Case> Cases() {
    PracticeOptions exact;
    exact.exactTempo = true;
    PracticeOptions ramp;
    ramp.countInBars = 2;
    ramp.rampTo = 112;
    ramp.rampStep = 5;
    ramp.rampBars = 2;
    ramp.swingPercent = 66;
    // Keeps the ramp's count-in, step, bars and swing; with a target of 61 below the starting 100,
    // the same step of 5 leads down.
    PracticeOptions exactRamp = ramp;
    exactRamp.exactTempo = true;
    exactRamp.rampTo = 61;
    return {
        PracticeCase("plain 4/4 at 120", Rhythm(48000, 120, kMeasure4, 1), {}, 40),
        // 44100 * 60 / 133 frames a beat: the grid comes round every 133 bars.
        PracticeCase("4/4 at an exact 133 in triplets", Rhythm(44100, 133, kMeasure4, 3), exact, 400),
        PracticeCase("7 as 4+3 at 150", Rhythm(48000, 150, kMeasure7Of4And3, 2), {}, 40),
        PracticeCase("7 as 3+4 at an exact 97", Rhythm(96000, 97, kMeasure7Of3And4, 1), exact, 250),
        PracticeCase("a ramp 100 to 112 by 5 every 2 bars, swung", Rhythm(48000, 100, kMeasure4, 2), ramp, 40),
        PracticeCase("an exact ramp down 100 to 61", Rhythm(44100, 100, kMeasure7Of4And3, 1), exactRamp, 120),
        MapCase("a map in 4/4, 6/8 and 7/8 with tempo changes",
                "2 4/4 120\n2 6/8 90\n1 7/8 140-160\n3 3/4 97,98,99,100,101,102,103,104,105\n", 48000, 2),
    };
}

class BeatMapLayoutTest : public testing::TestWithParam<Case> {};

TEST_P(BeatMapLayoutTest, CountsEveryBarAndBeatOfThePlayedTrackExactlyFarPastItsTable) {
    const Case& c = GetParam();
    const std::shared_ptr<const BeatMap> map = LayBeatMap(*c.schedule(false), c.steady);
    ASSERT_GT(map->BarCount(), 0u);
    // The track as it plays, count-in and all; the map leaves the count-in out.
    const std::unique_ptr<BarSchedule> played = c.schedule(true);
    // Playing past BarCount() makes the map answer for bars it has no table entry for.
    const std::vector<PlayedBar> bars = PlayedBars(*played, map->BarCount() + c.barsChecked);
    ASSERT_EQ(bars.size(), map->BarCount() + c.barsChecked);

    for (std::size_t i = 0; i < bars.size(); ++i) {
        const PlayedBar& bar = bars[i];
        const auto beats = static_cast<std::int32_t>(bar.beatStarts.size() - 1);
        for (std::int32_t b = 0; b < beats; ++b) {
            const std::int64_t start = bar.beatStarts[static_cast<std::size_t>(b)];
            const std::int64_t length = bar.beatStarts[static_cast<std::size_t>(b) + 1] - start;
            // The beat's first frame, its middle and its last.
            for (const std::int64_t into : {std::int64_t{0}, length / 2, length - 1}) {
                // Ticks round down: in a beat of 24000 frames, the last frame gives 23999 * 1920 /
                // 24000 = 1919, never 1920, which would belong to the next beat.
                const BeatPosition want{static_cast<std::int32_t>(i + 1), b + 1,
                                        static_cast<std::int32_t>(into * kTicksPerBeat / length), beats,
                                        bar.beatType, bar.bpm, bar.startTick};
                ASSERT_EQ(map->At(start + into), want) << c.name << ": frame " << start + into;
            }
        }
    }
}

// Named by index because test names may not contain the spaces and slashes of the case names.
INSTANTIATE_TEST_SUITE_P(Schedules, BeatMapLayoutTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& info) { return "Case" + std::to_string(info.index); });

TEST(BeatMapLayoutTest, SteadyBarsStopTheTableAndAnEndedMapRepeatsItsLastBar) {
    struct Expect {
        std::string name;
        Case c;
        std::size_t bars;
        bool steady;
    } cases[] = {
        {"plain", PracticeCase("", Rhythm(48000, 120, kMeasure4, 1), {}, 0), 1, true},
        {"a ramp settles at bar 7", PracticeCase("", Rhythm(48000, 100, kMeasure4, 1), [] {
             // Two bars each at 100, 105 and 110, then 112 where a full step would overshoot: the
             // seventh bar is the first at the final tempo.
             PracticeOptions o;
             o.rampTo = 112;
             o.rampStep = 5;
             o.rampBars = 2;
             return o;
         }(), 0), 7, true},
        {"a map to its end", MapCase("", "2 4/4 120\n3 6/8 90\n", 48000, 1), 5, false},
    };
    for (const Expect& e : cases) {
        const std::shared_ptr<const BeatMap> map = LayBeatMap(*e.c.schedule(false), e.c.steady);
        EXPECT_EQ(map->BarCount(), e.bars) << e.name;
        EXPECT_EQ(map->IsSteady(), e.steady) << e.name;
    }
}

// A beat is 48000 * 60 / 120 = 24000 frames and a bar 96000 frames or 7680 ticks. The last row
// lies 1000 bars and 36000 frames in, one and a half beats into bar 1001: beat 2, tick 960.
TEST(BeatMapLayoutTest, PlainFourFourAtOneHundredTwentyCountsAsAStudioDoes) {
    const Case c = PracticeCase("", Rhythm(48000, 120, kMeasure4, 1), {}, 0);
    const std::shared_ptr<const BeatMap> map = LayBeatMap(*c.schedule(false), c.steady);
    struct Frame {
        std::int64_t frame;
        BeatPosition want;
    } frames[] = {
        {0, {1, 1, 0, 4, 4, 120.0, 0.0}},
        {23999, {1, 1, 1919, 4, 4, 120.0, 0.0}},
        {24000, {1, 2, 0, 4, 4, 120.0, 0.0}},
        {95999, {1, 4, 1919, 4, 4, 120.0, 0.0}},
        {96000, {2, 1, 0, 4, 4, 120.0, 7680.0}},
        {96000 * 1000 + 36000, {1001, 2, 960, 4, 4, 120.0, 7680.0 * 1000}},
    };
    for (const Frame& f : frames) EXPECT_EQ(map->At(f.frame), f.want) << f.frame;
}

}  // namespace
}  // namespace tactivo

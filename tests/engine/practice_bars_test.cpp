/*
 * Checks the click track and its practice schedule sample by sample against a second, independent
 * computation of what should sound. The index sources emit samples that encode which sound they
 * belong to and which frame of it they are, so a wrong sound, a shifted start or a wrong cut shows
 * up as a plain inequality. Table rows become both the options given to PracticeSchedule and the
 * input of Expected, and the rendered track must equal the expected one. Other tests step through
 * the schedule with NextBar to check marks, tempo and click positions over long runs. The last
 * ones move a playing track to a new point and compare what follows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/click_track_source.h"
#include "engine/index_source.h"
#include "engine/practice_schedule.h"

namespace tactivo {
namespace {

using test::EncodeSample;
using test::IndexSource;

constexpr std::int32_t kAccentTag = 1;
constexpr std::int32_t kBeatTag = 2;
constexpr std::int32_t kClickTag = 3;
constexpr std::int32_t kPolyTag = 4;
// Lengths that some intervals cut to half and others play whole.
constexpr std::int32_t kAccentLength = 3000;
// At 177 bpm in triplets and 44100 Hz an interval is 4983 frames, so half of it, 2491, cuts a beat
// short by 9 frames.
constexpr std::int32_t kBeatLength = 2500;
constexpr std::int32_t kClickLength = 700;
constexpr std::int32_t kPolyLength = 1800;

// The marks of the measures used here, as a musician writes them.
struct MeasureMarks {
    std::int32_t index;
    const char* marks;
};
// X is an accent, x a beat, one letter per beat. A case without a pattern of its own must use an
// index listed here: with empty marks a bar has no frames, and the loop in Expected would not
// advance.
constexpr MeasureMarks kMeasures[] = {{0, "xxxx"}, {3, "Xxxx"}, {5, "XxxXx"}, {10, "XxxXxxx"}};

std::string MarksOf(std::int32_t measureIndex) {
    for (const MeasureMarks& m : kMeasures) {
        if (m.index == measureIndex) return m.marks;
    }
    return {};
}

// Rows fill these fields by position, so a new field belongs at the end or all rows must change.
// Zero in rampTo, muteBars or poly turns that feature off, swing 50 is even, and an empty pattern
// leaves the beats to measureIndex.
struct Case {
    const char* name;
    std::int32_t tempo;
    std::int32_t measureIndex;
    std::int32_t subdivisions;
    std::int32_t countIn = 0;
    std::int32_t rampTo = 0, rampStep = 5, rampBars = 4;
    std::int32_t playBars = 0, muteBars = 0;
    const char* pattern = "";
    std::int32_t swing = 50;
    std::int32_t poly = 0;
    std::int32_t bars = 8;  // how many bars to render
};

// Copies the case field by field and spells out the pattern: X is an accent, x a beat, any other
// character a silent beat. An empty string gives patternBeats 0, which leaves the beats to the
// measure.
PracticeOptions OptionsOf(const Case& c) {
    PracticeOptions o;
    o.countInBars = c.countIn;
    o.rampTo = c.rampTo;
    o.rampStep = c.rampStep;
    o.rampBars = c.rampBars;
    o.playBars = c.playBars;
    o.muteBars = c.muteBars;
    o.swingPercent = c.swing;
    o.polyClicks = c.poly;
    const std::string pattern = c.pattern;
    o.patternBeats = static_cast<std::int32_t>(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        o.pattern[i] = pattern[i] == 'X' ? BeatMark::kAccent : pattern[i] == 'x' ? BeatMark::kBeat : BeatMark::kSilent;
    }
    return o;
}

// Adds a sound's first `played` frames at `at`, each sample telling its sound and frame.
void Place(std::vector<Sample>& track, std::int64_t at, std::int32_t tag, std::int64_t played) {
    // Stops at the end of the track, so a sound that starts near the end is clipped there. Samples
    // are added, not assigned, because a poly click can fall on the same frame as a beat: 7
    // against 7 puts all of them together.
    for (std::int64_t i = 0; i < played && at + i < static_cast<std::int64_t>(track.size()); ++i) {
        track[static_cast<std::size_t>(at + i)] += EncodeSample(tag, static_cast<std::int32_t>(i), 0);
    }
}

// The track worked out from the rules alone, bar by bar, in place of the schedule.
std::vector<Sample> Expected(const Case& c, std::int32_t rate, std::int64_t frames) {
    std::vector<Sample> track(static_cast<std::size_t>(frames), 0);
    const std::string marks = *c.pattern ? std::string(c.pattern) : MarksOf(c.measureIndex);
    const std::int64_t s = c.subdivisions;
    std::int64_t barStart = 0;
    // n counts bars from the very start, count-in included, while b counts from the first bar
    // after it. Ramp and muting go by b, so neither depends on how long the count-in is.
    for (std::int64_t n = 0; barStart < frames; ++n) {
        const bool countIn = n < c.countIn;
        const std::int64_t b = n - c.countIn;
        std::int64_t tempo = c.tempo;
        if (!countIn && c.rampTo != 0) {
            // The tempo moves in steps, by whole divisions: from 80 with step 5 every 2 bars, bars
            // 0 and 1 are at 80, bars 2 and 3 at 85. The min or max below keeps the last step from
            // passing the target. A ramp needs rampBars above zero.
            const std::int64_t change = c.rampStep * (b / c.rampBars);
            tempo = c.rampTo > c.tempo ? std::min<std::int64_t>(c.tempo + change, c.rampTo)
                                       : std::max<std::int64_t>(c.tempo - change, c.rampTo);
        }
        // With 2 bars played and 1 muted, b % 3 reaches 2 at bars 2, 5 and 8. Testing muteBars
        // first also avoids a remainder by zero when both counts are 0. A muted bar still takes
        // its full time below.
        const bool muted = !countIn && c.muteBars > 0 && b % (c.playBars + c.muteBars) >= c.playBars;
        // Two truncating divisions, first to the beat and then to the click: 44100 * 60 / 177 is
        // 14949, and a third of that is 4983. The order matters, since the grid must match frame
        // for frame.
        const std::int64_t l = rate * 60 / tempo / s;
        const std::int64_t clicks = static_cast<std::int64_t>(marks.size()) * s;
        const std::int64_t barFrames = clicks * l;
        std::vector<std::int64_t> start;
        // One entry more than there are clicks: the last is the end of the bar, which gives the
        // final click an interval to measure.
        for (std::int64_t k = 0; k <= clicks; ++k) start.push_back(k * l);
        // Swing moves the second click of each pair and leaves the first in place, so it needs an
        // even subdivision. At 90 bpm in eighths and 44100 Hz a pair is 29400 frames; 66 percent
        // puts the second click at 19404 instead of 14700.
        if (c.swing != 50 && s % 2 == 0) {
            for (std::int64_t k = 1; k < clicks; k += 2) start[static_cast<std::size_t>(k)] = (k - 1) * l + 2 * l * c.swing / 100;
        }
        for (std::int64_t k = 0; k < clicks && !muted; ++k) {
            const char mark = marks[static_cast<std::size_t>(k / s)];
            // A silent beat takes its subdivisions with it, and a count-in bar sounds on whole
            // beats alone.
            if (mark == '.' || (countIn && k % s != 0)) continue;
            const std::int32_t tag = k % s != 0 ? kClickTag : mark == 'X' ? kAccentTag : kBeatTag;
            const std::int64_t length = tag == kClickTag ? kClickLength : tag == kAccentTag ? kAccentLength : kBeatLength;
            // The interval runs to the next grid position even if nothing sounds there, so a
            // silent neighbour does not lengthen a sound. Swing makes it uneven: 19404 and then
            // 9996 frames in the example above.
            const std::int64_t interval = start[static_cast<std::size_t>(k + 1)] - start[static_cast<std::size_t>(k)];
            Place(track, barStart + start[static_cast<std::size_t>(k)], tag, std::min(length, interval / 2));
        }
        for (std::int64_t j = 0; j < c.poly && !muted && !countIn; ++j) {
            // Multiplying before dividing spreads the rounding over the bar instead of adding it
            // up. Three clicks in a bar of 105840 frames fall at 0, 35280 and 70560, independent
            // of the swing and the pattern.
            const std::int64_t at = j * barFrames / c.poly;
            const std::int64_t gap = (j + 1) * barFrames / c.poly - at;
            Place(track, barStart + at, kPolyTag, std::min<std::int64_t>(kPolyLength, gap / 2));
        }
        barStart += barFrames;
    }
    return track;
}

// The first frame at which two tracks differ, and what each holds there.
std::string FirstDifference(const std::vector<Sample>& got, const std::vector<Sample>& want) {
    // Compares the common part first, so a differing sample is reported before a difference in
    // length. An empty result means the tracks are equal, which is what the tests expect.
    for (std::size_t i = 0; i < std::min(got.size(), want.size()); ++i) {
        if (got[i] != want[i]) {
            return "frame " + std::to_string(i) + ": got " + std::to_string(got[i]) + ", want " + std::to_string(want[i]);
        }
    }
    return got.size() == want.size() ? "" : "lengths differ";
}

std::vector<Sample> Render(LSoundSource& track, std::int64_t frames) {
    // An odd read size, so bar and click boundaries fall inside reads.
    constexpr std::int32_t kChunk = 997;
    std::vector<Sample> out(static_cast<std::size_t>(frames));
    // The last read is shortened to what is left, so nothing is written past the end of the
    // buffer.
    for (std::int64_t done = 0; done < frames; done += kChunk) {
        track.Read(out.data() + done, static_cast<std::int32_t>(std::min<std::int64_t>(kChunk, frames - done)));
    }
    return out;
}

RhythmState IndexRhythm(const Case& c, std::int32_t rate) {
    RhythmState rhythm;
    rhythm.beatSound = MakeSource<IndexSource>(kBeatTag, kBeatLength, rate);
    rhythm.accentSound = MakeSource<IndexSource>(kAccentTag, kAccentLength, rate);
    rhythm.clickSound = MakeSource<IndexSource>(kClickTag, kClickLength, rate);
    rhythm.tempo = c.tempo;
    rhythm.measureIndex = c.measureIndex;
    rhythm.subdivisions = c.subdivisions;
    // Called after tempo, measure and subdivisions are set, so that whatever it works out from
    // them belongs to this case.
    rhythm.UpdateFrameCounts();
    return rhythm;
}

TEST(PracticeBarsTest, EveryFrameFollowsTheBarRules) {
    // Rows that use a late field repeat the defaults before it: the 0, 0, 5, 4 in several of them
    // are count-in, ramp target, ramp step and ramp bars.
    const Case cases[] = {
        {"plain, grouped measure with triplets", 177, 5, 3},
        {"count-in silences the subdivision", 120, 3, 2, 2},
        {"ramp up", 80, 3, 1, 0, 100, 5, 2},
        {"ramp down stops at its target", 120, 3, 2, 0, 110, 4, 1},
        {"gap trainer over a grouped measure", 100, 5, 3, 0, 0, 5, 4, 2, 1},
        {"None is four beats", 92, 0, 2},
        {"pattern with silent beats", 110, 3, 2, 0, 0, 5, 4, 0, 0, "X.x."},
        {"swing 66 in eighths", 90, 3, 2, 0, 0, 5, 4, 0, 0, "", 66},
        {"swing 58 in sixteenths", 90, 3, 4, 0, 0, 5, 4, 0, 0, "", 58},
        {"3 against 4", 100, 3, 1, 0, 0, 5, 4, 0, 0, "", 50, 3},
        {"7 against 7(3+4)", 140, 10, 1, 0, 0, 5, 4, 0, 0, "", 50, 7},
        {"all at once", 96, 10, 2, 1, 120, 6, 1, 3, 1, "Xx.xX.x", 62, 5, 12},
    };
    // The lower rate halves the intervals while the sounds keep their length in frames, so more of
    // them are cut.
    for (const std::int32_t rate : {44100, 22050}) {
        for (const Case& c : cases) {
            const ScheduleRhythm start{rate, c.tempo, c.measureIndex, c.subdivisions, {}};
            LClickTrackSource track(IndexRhythm(c, rate), std::make_unique<PracticeSchedule>(start, OptionsOf(c)),
                                    MakeSource<IndexSource>(kPolyTag, kPolyLength, rate));
            // Eight half-beats per bar make 4 beats at the starting tempo, 32 beats for the
            // default 8 bars. Longer measures thus get fewer bars: with 5 beats a little over six,
            // count-in included.
            const std::int64_t frames = std::int64_t{c.bars} * 8 * rate * 60 / c.tempo / 2;
            const std::vector<Sample> got = Render(track, frames);
            const std::vector<Sample> want = Expected(c, rate, frames);
            EXPECT_EQ(FirstDifference(got, want), "") << c.name << " at " << rate << " Hz";
            // Guards against a case that passes because both tracks are silent.
            EXPECT_GT(std::count_if(want.begin(), want.end(), [](Sample v) { return v != 0; }), 0) << c.name;
        }
    }
}

// The clicks of the schedule's bars as letters: A accent, B beat, C click, . silent.
std::string Walk(PracticeSchedule& schedule, std::size_t clicks) {
    std::string sounds;
    BarPlan bar;
    // Reads bars until enough letters are collected and may stop in the middle of one. It looks at
    // the marks alone, not at whether the bar is muted or a count-in.
    while (sounds.size() < clicks && schedule.NextBar(bar)) {
        for (std::int32_t k = 0; k < bar.Clicks() && sounds.size() < clicks; ++k) {
            // Divides by the bar's own subdivisions, not the number asked for. The row with 0
            // subdivisions relies on the schedule putting 1 there.
            const BeatMark mark = bar.marks[static_cast<std::size_t>(k / bar.subdivisions)];
            // The order of the tests matters: silence covers the whole beat, and a subdivision is
            // a click even where its beat is accented.
            sounds += mark == BeatMark::kSilent          ? '.'
                      : k % bar.subdivisions != 0       ? 'C'
                      : mark == BeatMark::kAccent ? 'A'
                                                        : 'B';
        }
    }
    return sounds;
}

TEST(PracticeBarsTest, WithoutAPatternTheMeasureGivesTheBeats) {
    // Adjacent literals join into one string, so the gaps merely show the bar lines. The extra
    // click of the third bar proves that the second bar ended where it should.
    struct WalkCase {
        const char* name;
        std::int32_t measureIndex, subdivisions;
        std::string sounds;  // two bars and the first click of the third
    } const cases[] = {
        {"None", 0, 1, "BBBB" "BBBB" "B"},
        {"None with subdivision 2", 0, 2, "BCBCBCBC" "BCBCBCBC" "B"},
        {"4 with subdivision 3", 3, 3, "ACCBCCBCCBCC" "ACCBCCBCCBCC" "A"},
        {"5(3+2)", 5, 1, "ABBAB" "ABBAB" "A"},
        {"5(2+3)", 6, 1, "ABABB" "ABABB" "A"},
        {"7(4+3)", 9, 1, "ABBBABB" "ABBBABB" "A"},
        {"7(3+4)", 10, 1, "ABBABBB" "ABBABBB" "A"},
        {"8", 11, 1, "ABBBBBBB" "ABBBBBBB" "A"},
        {"2 with subdivision 8", 1, 8, "ACCCCCCCBCCCCCCC" "ACCCCCCCBCCCCCCC" "A"},
        // Values the setters never give fall back to the plainest bar.
        {"no subdivisions at all", 3, 0, "ABBB" "ABBB" "A"},
        {"measure past the table", 12, 1, "BBBB" "BBBB" "B"},
        {"negative measure", -1, 1, "BBBB" "BBBB" "B"},
    };
    for (const WalkCase& c : cases) {
        PracticeSchedule schedule({44100, 92, c.measureIndex, c.subdivisions, {}}, PracticeOptions{});
        EXPECT_EQ(Walk(schedule, c.sounds.size()), c.sounds) << c.name;
    }
    // The pattern has 3 beats while measure 3 has 4, so the six-letter bars show that the pattern
    // replaces the measure. Its silent first beat gives two dots, one for the beat and one for its
    // subdivision.
    PracticeOptions pattern;
    pattern.patternBeats = 3;
    pattern.pattern = {BeatMark::kSilent, BeatMark::kAccent, BeatMark::kBeat};
    PracticeSchedule patterned({44100, 92, 3, 2, {}}, pattern);
    EXPECT_EQ(Walk(patterned, 13), "..ACBC" "..ACBC" ".");
}

TEST(PracticeBarsTest, TheRuleOfTheTrainersBarByBar) {
    const ScheduleRhythm start{44100, 120, 3, 1, {}};
    PracticeOptions o;
    o.countInBars = 2;
    o.rampTo = 110;
    o.rampStep = 4;
    o.rampBars = 2;
    o.playBars = 2;
    o.muteBars = 1;
    PracticeSchedule schedule(start, o);
    // Count-in bars have negative numbers and keep the starting tempo. The ramp drops 4 every 2
    // bars, so bar 6 would be at 108 but stops at 110; bars 2, 5 and 8 are muted.
    struct Want {
        std::int64_t number;
        double tempo;
        bool countIn, muted;
    } const wants[] = {{-2, 120, true, false}, {-1, 120, true, false}, {0, 120, false, false},
                       {1, 120, false, false}, {2, 116, false, true},  {3, 116, false, false},
                       {4, 112, false, false}, {5, 112, false, true},  {6, 110, false, false},
                       {7, 110, false, false}, {8, 110, false, true}};
    BarPlan bar;
    for (const Want& w : wants) {
        ASSERT_TRUE(schedule.NextBar(bar));
        EXPECT_EQ(bar.number, w.number);
        EXPECT_EQ(bar.tempo, w.tempo) << "bar " << w.number;
        EXPECT_EQ(bar.countIn, w.countIn) << "bar " << w.number;
        EXPECT_EQ(bar.muted, w.muted) << "bar " << w.number;
    }
    // After a change the trainers start again without a count-in.
    PracticeSchedule restarted(start, o, true);
    ASSERT_TRUE(restarted.NextBar(bar));
    EXPECT_EQ(bar.number, 0);
    EXPECT_FALSE(bar.countIn);
}

// Every click's start on the exact grid, bar after bar, against its true time from the start of
// its stretch (the frame where its tempo began).
struct ExactRun {
    double worstError = 0;      // frames, over all clicks
    double lastError = 0;       // frames, of the last click
    std::int64_t widest = 0;    // the longest interval minus the shortest, within one tempo
    std::int64_t frames = 0;
};

ExactRun WalkExact(std::int32_t rate, std::int32_t tempo, std::int32_t subdivisions, const PracticeOptions& options,
                   std::int64_t untilFrame) {
    const ScheduleRhythm start{rate, tempo, 3, subdivisions, {}};
    PracticeSchedule schedule(start, options);
    ExactRun run;
    BarPlan bar;
    double stretchTempo = 0;
    std::int64_t stretchStart = 0, stretchClick = 0, shortest = 0, longest = 0;
    while (run.frames < untilFrame && schedule.NextBar(bar)) {
        // A new tempo starts a new stretch, measured from the frame where this bar begins. The
        // initial 0 makes the first bar do so too, which sets shortest before it is used.
        if (bar.tempo != stretchTempo) {
            stretchTempo = bar.tempo;
            stretchStart = run.frames;
            stretchClick = 0;
            shortest = INT64_MAX;
            longest = 0;
        }
        const long double perClick = static_cast<long double>(rate) * 60 / (bar.tempo * subdivisions);
        for (std::int32_t k = 0; k < bar.Clicks(); ++k, ++stretchClick) {
            // Multiplies from the start of the stretch rather than adding up intervals, so the
            // reference itself collects no rounding error. Bar positions count from the bar's
            // start, hence run.frames is added below.
            const long double truth = stretchStart + stretchClick * perClick;
            const auto error = static_cast<double>(std::fabs(static_cast<long double>(run.frames + bar.clickStart[k]) - truth));
            run.worstError = std::max(run.worstError, error);
            run.lastError = error;
            // The entry after the last click is the bar's end, so the interval across the bar line
            // is checked too.
            const std::int64_t interval = bar.clickStart[k + 1] - bar.clickStart[k];
            shortest = std::min(shortest, interval);
            longest = std::max(longest, interval);
            // Kept as a maximum over all stretches, while shortest and longest start afresh with
            // each tempo; a ramp's own changes of interval do not count.
            run.widest = std::max(run.widest, longest - shortest);
        }
        run.frames += bar.Frames();
    }
    return run;
}

TEST(PracticeBarsTest, ExactTempoKeepsEveryClickWithinHalfAFrameOverAnHour) {
    struct ExactCase {
        const char* name;
        std::int32_t rate, tempo, subdivisions, rampTo;
    } const cases[] = {
        {"92 bpm", 44100, 92, 1, 0},
        {"177 x 8", 44100, 177, 8, 0},
        {"280 x 8 at 48 kHz", 48000, 280, 8, 0},
        {"a ramp from 92 to 177 x 2", 44100, 92, 2, 177},
    };
    for (const ExactCase& c : cases) {
        PracticeOptions options;
        options.exactTempo = true;
        options.rampTo = c.rampTo;
        const ExactRun run = WalkExact(c.rate, c.tempo, c.subdivisions, options, std::int64_t{3600} * c.rate);
        // The walk ends early if NextBar returns false; reaching the hour shows that the schedule
        // did not run out.
        EXPECT_GE(run.frames, std::int64_t{3600} * c.rate) << c.name;
        EXPECT_LE(run.worstError, 0.5) << c.name;
        EXPECT_LE(run.lastError, 1.0) << c.name;
        EXPECT_LE(run.widest, 1) << c.name << ": intervals of one tempo differ by at most a frame";
    }
    // The whole-frame grid, by contrast, runs measurably fast at 92 bpm: the reason for the option.
    const ExactRun plain = WalkExact(44100, 92, 1, PracticeOptions{}, std::int64_t{3600} * 44100);
    // A beat is 28760.87 frames but the whole-frame grid uses 28760. Over the 5520 beats of an
    // hour the loss grows to about 4800 frames, more than the tenth of a second asked for here.
    EXPECT_GT(plain.lastError, 44100 * 0.1);
}

TEST(PracticeBarsTest, ExactAndWholeFrameGridsAgreeWhereTheIntervalIsWhole) {
    PracticeOptions exact;
    exact.exactTempo = true;
    // 44100 * 60 / (105 * 4) = 6300 frames a click.
    PracticeSchedule a({44100, 105, 5, 4, {}}, exact);
    // Both divisions of the whole-frame grid come out even, 2646000 / 105 = 25200 and 25200 / 4 =
    // 6300, so neither grid has anything to round.
    PracticeSchedule b({44100, 105, 5, 4, {}}, PracticeOptions{});
    BarPlan x, y;
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(a.NextBar(x));
        ASSERT_TRUE(b.NextBar(y));
        EXPECT_EQ(x.clickStart, y.clickStart) << "bar " << i;
    }
}

TEST(PracticeBarsTest, RatesSoLowThatIntervalsHaveNoFramesNeverStall) {
    RhythmState rhythm;
    rhythm.beatSound = MakeSource<IndexSource>(kBeatTag, 5, 30);
    rhythm.accentSound = MakeSource<IndexSource>(kAccentTag, 5, 30);
    rhythm.clickSound = MakeSource<IndexSource>(kClickTag, 5, 30);
    rhythm.tempo = 280;
    rhythm.measureIndex = 3;
    rhythm.subdivisions = 8;
    rhythm.UpdateFrameCounts();
    PracticeOptions exact;
    exact.exactTempo = true;
    // 30 Hz at 280 x 8: about 0.8 frames a click, so some intervals are empty.
    LClickTrackSource track(rhythm, std::make_unique<PracticeSchedule>(ScheduleRhythm{30, 280, 3, 8, {}}, exact));
    // A bar of 32 clicks lasts about 25.7 frames, so the track still moves on although some clicks
    // have no frame of their own. That Render returns at all is half of the test.
    const std::vector<Sample> out = Render(track, 3000);
    // No interval is longer than a frame, and half of one frame plays nothing.
    EXPECT_EQ(std::count(out.begin(), out.end(), 0), 3000);
}


// A relocated track is the track from its first bar (without the count-in it was made with),
// from the point's frame on; a click under way there is not heard, the next one is.
TEST(PracticeBarsTest, ARelocatedTrackPlaysItsBarsFromTheFrameSilentUpToTheNextClick) {
    constexpr std::int32_t kRate = 44100;
    struct RelocateCase {
        const char* name;
        Case rhythm;
        std::int64_t frame;
    };
    // 120 bpm in 4 with eighths at 44.1 kHz: clicks every 11025 frames, bars of 88200.
    const Case plain{"", 120, 3, 2, 1};
    // From 100 bpm, 10 bpm faster every bar: bar 0 is 105840 frames, bar 1 is 96216.
    const Case ramp{"", 100, 3, 1, 1, 140, 10, 1};
    // Frames count from the first bar after the count-in. The cases cover a bar line, the inside
    // of a sound, the gap between sounds, a distant bar, and points where earlier bars have
    // different lengths.
    const RelocateCase cases[] = {
        {"the first frame", plain, 0},
        {"a bar's start", plain, 3 * 88200},
        {"within a click's sound", plain, 2 * 88200 + 11025 + 100},
        {"between clicks", plain, 88200 + 2 * 11025 + 9000},
        {"mid-bar, far on", plain, 500 * 88200 + 44100 + 1},
        {"the first bar of a ramp", ramp, 30000},
        {"past two tempo changes of a ramp", ramp, 105840 + 96216 + 20000},
    };
    for (const RelocateCase& c : cases) {
        Case noCountIn = c.rhythm;
        noCountIn.countIn = 0;
        const ScheduleRhythm start{kRate, c.rhythm.tempo, c.rhythm.measureIndex, c.rhythm.subdivisions, {}};
        const PracticeOptions options = OptionsOf(c.rhythm);
        // The last argument builds a fresh schedule with the flag that drops the count-in, though
        // the options still ask for one. The first schedule keeps it, so the track starts in a
        // count-in bar.
        LClickTrackSource track(IndexRhythm(c.rhythm, kRate), std::make_unique<PracticeSchedule>(start, options),
                                std::nullopt,
                                [start, options] { return std::make_unique<PracticeSchedule>(start, options, true); });
        Render(track, 5000);  // the count-in was under way
        // Without a beat from a master, the result is the frame asked for.
        EXPECT_EQ(track.Relocate(TransportPoint{c.frame, std::nullopt}), c.frame) << c.name;

        constexpr std::int64_t kFrames = 3 * 88200;
        const std::vector<Sample> got = Render(track, kFrames);
        // Built from frame 0 and then cut at the point, so ramps and bar lengths before it are
        // worked out in full. The distant case needs over 44 million samples for this.
        const std::vector<Sample> whole = Expected(noCountIn, kRate, c.frame + kFrames);
        std::vector<Sample> want(whole.begin() + c.frame, whole.end());
        // A sample whose frame within its sound exceeds its distance from the point belongs to a
        // sound begun earlier. At 100 frames into a click, want[0] holds frame 100 and is cleared,
        // while the next click, at 10925, starts with frame 0 and stays. This needs sounds that do
        // not overlap, as here.
        for (std::size_t i = 0; i < want.size(); ++i) {
            // A sound that began before the point stays unheard.
            if (want[i] != 0 && static_cast<std::int64_t>(i) < test::SampleFrame(want[i])) want[i] = 0;
        }
        EXPECT_EQ(FirstDifference(got, want), "") << c.name;
        EXPECT_GT(std::count_if(want.begin(), want.end(), [](Sample v) { return v != 0; }), 0) << c.name;
    }
}

// With an outside master the bars are its own: its tempo and beats per bar, from its bar, beat
// and tick, the accent on its first beat, whatever the rhythm's tempo and measure.
TEST(PracticeBarsTest, ATrackRelocatedToAMastersBeatLaysSteadyBarsAtItsTempoAndMeter) {
    constexpr std::int32_t kRate = 48000;
    struct MasterCase {
        const char* name;
        TransportBeat beat;
        std::int64_t layout;         // frames of the master's bar before the point
        std::int64_t firstClick;     // frames from the point to the first click heard
        std::int32_t firstTag;
    };
    // 90 bpm: a beat is 32000 frames; 3 beats a bar.
    auto at = [](std::int32_t beat, double tick) { return TransportBeat{7, beat, tick, 1920, 90, 3, 4}; };
    // Beats count from 1 and ticks from 0, with 1920 ticks a beat. Beat 2, tick 960 is 32000 +
    // 16000 = 48000 frames into the bar. Beat 3, tick 1919 is 95983.33, taken as 95983, which
    // leaves 17 frames to the bar line at 96000.
    const MasterCase cases[] = {
        {"on the bar", at(1, 0), 0, 0, kAccentTag},
        {"half into the second beat", at(2, 960), 48000, 16000, kBeatTag},
        {"a tick before the bar", at(3, 1919), 95983, 17, kAccentTag},
    };
    // Its own grid would be 24000 frames a beat and 4 beats a bar, so spacing of 32000 and accents
    // in threes can come from the master alone.
    const Case rhythm{"", 120, 3, 1};
    for (const MasterCase& c : cases) {
        LClickTrackSource track(IndexRhythm(rhythm, kRate));
        // With a master's beat the result is the distance from the start of the master's bar, not
        // the frame 123456 given with it.
        EXPECT_EQ(track.Relocate(TransportPoint{123456, c.beat}), c.layout) << c.name;
        const std::vector<Sample> got = Render(track, 4 * 32000);
        std::vector<std::int64_t> starts;
        std::vector<std::int32_t> tags;
        for (std::size_t i = 0; i < got.size(); ++i) {
            // Frame 0 of a sound marks where it begins. Half an interval is 16000 frames, longer
            // than either sound, so they play whole and do not overlap.
            if (got[i] != 0 && test::SampleFrame(got[i]) == 0) {
                starts.push_back(static_cast<std::int64_t>(i));
                tags.push_back(test::SampleTag(got[i]));
            }
        }
        // Stops here if too few clicks were found, since the next lines read the first entry.
        ASSERT_GE(starts.size(), 3u) << c.name;
        EXPECT_EQ(starts[0], c.firstClick) << c.name;
        EXPECT_EQ(tags[0], c.firstTag) << c.name;
        for (std::size_t k = 1; k < starts.size(); ++k) {
            EXPECT_EQ(starts[k] - starts[k - 1], 32000) << c.name << " click " << k;
            // Every third beat from the master's bar line is accented.
            const std::int64_t beatOfBar = (c.layout + starts[k]) / 32000 % 3;
            // In the second case the first click is at 48000 + 16000 = 64000, beat index 2 and
            // unaccented; the next is at 96000, index 3, which wraps to 0 and is accented.
            EXPECT_EQ(tags[k], beatOfBar == 0 ? kAccentTag : kBeatTag) << c.name << " click " << k;
        }
    }
}

}  // namespace
}  // namespace tactivo

// The marks the click track pushes while it renders, for a device that plays them as MIDI.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "audio/amplify_effect.h"
#include "audio/decibel_table.h"
#include "audio/track_marks.h"
#include "engine/click_track_source.h"
#include "engine/index_source.h"
#include "engine/practice_schedule.h"
#include "engine/tempo_map.h"
#include "engine/tempo_map_schedule.h"

namespace tactivo {
namespace {

constexpr std::int32_t kRate = 48000;
constexpr std::int32_t kMeasure4 = 3;  // "4": an accent and three beats

// 120 bpm at 48 kHz: a beat every 24000 frames, a clock pulse every 1000.
RhythmState Rhythm(std::int32_t subdivisions, SourceRef accent = MakeSource<test::IndexSource>(1, 2000, kRate)) {
    RhythmState rhythm;
    rhythm.beatSound = MakeSource<test::IndexSource>(2, 2000, kRate);
    rhythm.accentSound = std::move(accent);
    rhythm.clickSound = MakeSource<test::IndexSource>(3, 2000, kRate);
    rhythm.tempo = 120;
    rhythm.measureIndex = kMeasure4;
    rhythm.subdivisions = subdivisions;
    rhythm.UpdateFrameCounts();
    return rhythm;
}

std::unique_ptr<BarSchedule> Practice(const RhythmState& rhythm, const PracticeOptions& options) {
    return std::make_unique<PracticeSchedule>(
        ScheduleRhythm{kRate, rhythm.tempo, rhythm.measureIndex, rhythm.subdivisions, {}}, options);
}

std::unique_ptr<BarSchedule> Map(const std::string& text) {
    TempoMapParse parsed = ParseTempoMap(text, "test.map");
    EXPECT_TRUE(parsed.map) << parsed.error;
    static std::vector<TempoMap> keep;  // the schedule holds a reference
    keep.push_back(parsed.map ? *parsed.map : TempoMap{});
    return std::make_unique<TempoMapSchedule>(keep.back(), kRate, 1);
}

// Renders frames in reads of `chunk` and returns the marks in the order they were pushed.
std::vector<TrackMark> Marks(LClickTrackSource& track, std::int32_t frames, std::int32_t chunk = 4800) {
    auto ring = std::make_unique<TrackMarkRing>();
    track.SetTrackMarks(ring.get());
    std::vector<Sample> buffer(static_cast<std::size_t>(chunk) * track.Channels());
    std::vector<TrackMark> marks;
    for (std::int32_t done = 0; done < frames; done += chunk) {
        track.Read(buffer.data(), std::min(chunk, frames - done));
        while (const TrackMark* mark = ring->Peek()) {
            marks.push_back(*mark);
            ring->Pop();
        }
    }
    EXPECT_EQ(ring->Dropped(), 0u);
    track.SetTrackMarks(nullptr);
    return marks;
}

// The marks of the clicks, as "frame:letter" (A accent, B beat, C click, P second voice).
std::vector<std::string> Clicks(const std::vector<TrackMark>& marks) {
    std::vector<std::string> clicks;
    for (const TrackMark& m : marks) {
        if (m.kind == TrackMarkKind::kClockPulse) continue;
        const char* letter = m.kind == TrackMarkKind::kAccent ? "A"
                             : m.kind == TrackMarkKind::kBeat ? "B"
                             : m.kind == TrackMarkKind::kClick ? "C"
                                                               : "P";
        clicks.push_back(std::to_string(m.frame) + ":" + letter);
    }
    return clicks;
}

std::vector<std::int64_t> Pulses(const std::vector<TrackMark>& marks) {
    std::vector<std::int64_t> pulses;
    for (const TrackMark& m : marks) {
        if (m.kind == TrackMarkKind::kClockPulse) pulses.push_back(m.frame);
    }
    return pulses;
}

std::vector<std::int64_t> Every(std::int64_t step, std::int64_t count) {
    std::vector<std::int64_t> frames;
    for (std::int64_t i = 0; i < count; ++i) frames.push_back(i * step);
    return frames;
}

bool InFrameOrder(const std::vector<TrackMark>& marks) {
    return std::is_sorted(marks.begin(), marks.end(),
                          [](const TrackMark& a, const TrackMark& b) { return a.frame < b.frame; });
}

TEST(ClickTrackMarksTest, EveryClickIsMarkedOnItsFrameWithAClockOf24PulsesABeat) {
    // Reads of a player's buffer, of odd sizes and of the most at once give the same marks.
    for (std::int32_t chunk : {4800, 777, kMaxReadFrames}) {
        const RhythmState rhythm = Rhythm(2);
        LClickTrackSource track(rhythm, Practice(rhythm, PracticeOptions{}));
        const std::vector<TrackMark> marks = Marks(track, 2 * 96000, chunk);
        EXPECT_TRUE(InFrameOrder(marks)) << chunk;
        std::vector<std::string> want;
        for (int k = 0; k < 16; ++k) {
            const char* letter = k % 2 == 1 ? "C" : k % 8 == 0 ? "A" : "B";
            want.push_back(std::to_string(k * 12000) + ":" + letter);
        }
        EXPECT_EQ(Clicks(marks), want) << chunk;
        EXPECT_EQ(Pulses(marks), Every(1000, 192)) << chunk;
    }
}

TEST(ClickTrackMarksTest, MutedBarsAndSilentBeatsHaveNoClicksButThePulsesGoOn) {
    struct Case {
        const char* name;
        PracticeOptions options;
        std::vector<std::string> clicks;  // over two bars
    };
    PracticeOptions gap;
    gap.playBars = 1;
    gap.muteBars = 1;
    PracticeOptions pattern;  // X . x x
    pattern.patternBeats = 4;
    pattern.pattern = {BeatMark::kAccent, BeatMark::kSilent, BeatMark::kBeat, BeatMark::kBeat};
    PracticeOptions countIn;  // a count-in bar plays its beats alone
    countIn.countInBars = 1;
    const Case cases[] = {
        {"gap trainer", gap, {"0:A", "12000:C", "24000:B", "36000:C", "48000:B", "60000:C", "72000:B", "84000:C"}},
        {"pattern", pattern,
         {"0:A", "12000:C", "48000:B", "60000:C", "72000:B", "84000:C", "96000:A", "108000:C", "144000:B",
          "156000:C", "168000:B", "180000:C"}},
        {"count-in", countIn,
         {"0:A", "24000:B", "48000:B", "72000:B", "96000:A", "108000:C", "120000:B", "132000:C", "144000:B",
          "156000:C", "168000:B", "180000:C"}},
    };
    for (const Case& c : cases) {
        const RhythmState rhythm = Rhythm(2);
        LClickTrackSource track(rhythm, Practice(rhythm, c.options));
        const std::vector<TrackMark> marks = Marks(track, 2 * 96000);
        EXPECT_EQ(Clicks(marks), c.clicks) << c.name;
        EXPECT_EQ(Pulses(marks), Every(1000, 192)) << c.name;
    }
}

TEST(ClickTrackMarksTest, TheSecondVoiceIsMarkedWhereItPlays) {
    const RhythmState rhythm = Rhythm(1);
    PracticeOptions options;
    options.polyClicks = 3;
    LClickTrackSource track(rhythm, Practice(rhythm, options), MakeSource<test::IndexSource>(4, 500, kRate));
    const std::vector<TrackMark> marks = Marks(track, 96000);
    EXPECT_TRUE(InFrameOrder(marks));
    EXPECT_EQ(Clicks(marks), (std::vector<std::string>{"0:A", "0:P", "24000:B", "32000:P", "48000:B", "64000:P",
                                                       "72000:B"}));
}

TEST(ClickTrackMarksTest, PulsesCountQuarterNotesWhateverTheMeterAndFollowTheBeatsOfARamp) {
    // 120 quarter notes a minute throughout: a pulse every 1000 frames, across meters of
    // eighths and sixteenths and the bar lines between them.
    {
        LClickTrackSource track(Rhythm(1), Map("1 6/8 120\n1 3/16 120\n1 4/4 120\n"));
        const std::vector<TrackMark> marks = Marks(track, 72000 + 18000 + 96000);
        EXPECT_EQ(Pulses(marks), Every(1000, 186));
        EXPECT_EQ(Clicks(marks).front(), "0:A");
        EXPECT_EQ(Clicks(marks)[1], "12000:B") << "an eighth of 6/8";
        EXPECT_EQ(Clicks(marks)[6], "72000:A");
        EXPECT_EQ(Clicks(marks)[7], "78000:B") << "a sixteenth of 3/16";
    }
    // A ramp: every beat starts on a pulse, and the pulses within a beat are evenly spaced.
    {
        LClickTrackSource track(Rhythm(1), Map("2 4/4 60-180\n"));
        const std::vector<TrackMark> marks = Marks(track, 8 * 48000);
        std::vector<std::int64_t> beats;
        for (const TrackMark& m : marks) {
            if (m.kind != TrackMarkKind::kClockPulse) beats.push_back(m.frame);
        }
        const std::vector<std::int64_t> pulses = Pulses(marks);
        ASSERT_EQ(beats.size(), 8u);
        ASSERT_EQ(pulses.size(), 8u * 24);
        for (std::size_t b = 0; b + 1 < beats.size(); ++b) {
            EXPECT_EQ(pulses[b * 24], beats[b]) << "beat " << b;
            const std::int64_t end = beats[b + 1];
            for (std::size_t p = 1; p < 24; ++p) {
                const std::int64_t exact = beats[b] + static_cast<std::int64_t>(p) * (end - beats[b]) / 24;
                EXPECT_LE(std::llabs(pulses[b * 24 + p] - exact), 1) << "beat " << b << " pulse " << p;
            }
        }
    }
}

TEST(ClickTrackMarksTest, AClickCarriesItsSoundsLevelAndTheBarsVolume) {
    SourceRef quieter;
    LAmplifyEffect(DecibelGain(-6)).Apply(quieter, MakeSource<test::IndexSource>(1, 2000, kRate));
    LClickTrackSource track(Rhythm(1, quieter), Map("1 2/4 120 Xx 0.5\n"));
    const std::vector<TrackMark> marks = Marks(track, 48000);
    std::vector<float> levels;
    for (const TrackMark& m : marks) {
        if (m.kind != TrackMarkKind::kClockPulse) levels.push_back(m.level);
    }
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_NEAR(levels[0], 0.5012f * 0.5f, 0.001f) << "the accent at -6 dB, at half volume";
    EXPECT_NEAR(levels[1], 0.5f, 0.001f) << "the beat as recorded, at half volume";
}

TEST(ClickTrackMarksTest, MarkingChangesNothingInTheSound) {
    PracticeOptions options;
    options.polyClicks = 5;
    options.swingPercent = 60;
    const RhythmState rhythm = Rhythm(4);
    LClickTrackSource plain(rhythm, Practice(rhythm, options), MakeSource<test::IndexSource>(4, 500, kRate));
    LClickTrackSource marked(rhythm, Practice(rhythm, options), MakeSource<test::IndexSource>(4, 500, kRate));
    auto ring = std::make_unique<TrackMarkRing>();
    marked.SetTrackMarks(ring.get());
    std::vector<Sample> a(4800), b(4800);
    for (int read = 0; read < 40; ++read) {
        plain.Read(a.data(), 4800);
        marked.Read(b.data(), 4800);
        ASSERT_EQ(a, b) << "read " << read;
        while (ring->Peek()) ring->Pop();
    }
}

}  // namespace
}  // namespace tactivo

// The marks the click track pushes while it renders, for a device that plays them as MIDI.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/amplify_effect.h"
#include "audio/decibel_table.h"
#include "audio/track_marks.h"
#include "audio/transport_point.h"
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

// A track relocated while it plays, as a transport that moves asks: the marks count from 0 at
// the point, the first click marked is the next one the track sounds (on the frame where its
// sound starts), and the clock runs on the beat grid of the new place.
TEST(ClickTrackMarksTest, ARelocatedTracksMarksCountFromThePointOnTheGridOfTheNewPlace) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<BarSchedule>()> bars;
        TransportPoint point;
        std::string firstClick;    // "frame:letter", frames from the point
        std::int64_t beatStart;    // the first frame of the beat the point lies in, from the point
        std::int64_t beatFrames;   // the length of that beat and the next
        std::int64_t pulsesABeat;  // 24 a quarter note
    };
    // 120 bpm in 4 with two clicks a beat: a click every 12000 frames, bars of 96000.
    const RhythmState rhythm = Rhythm(2);
    auto plain = [rhythm] { return Practice(rhythm, PracticeOptions{}); };
    // A 4/4 bar of 96000 frames, two bars of 6/8 with an eighth of 16000 (a quarter at 90), then
    // 4/4 again; a click a beat.
    auto sixEight = [] { return Map("1 4/4 120\n2 6/8 90\n2 4/4 120\n"); };
    // An outside master in 6/8 at 180 eighths a minute: an eighth of 16000 frames, a quarter into
    // its second.
    const TransportBeat master{3, 2, 480, 1920, 180, 6, 8};
    const Case cases[] = {
        {"mid-bar, on a beat", plain, {96000 + 48000, {}}, "0:B", 0, 24000, 24},
        {"mid-beat, between a click and the next", plain, {96000 + 30500, {}}, "5500:C", -6500, 24000, 24},
        {"a bar start far on", plain, {400 * 96000, {}}, "0:A", 0, 24000, 24},
        {"into the 6/8, mid-beat", sixEight, {2 * 96000 + 2 * 16000 + 5000, {}}, "11000:B", -5000, 16000, 12},
        {"the bar after the 6/8, mid-beat", sixEight, {3 * 96000 + 24000 + 100, {}}, "23900:B", -100, 24000, 24},
        {"an outside master's 6/8", plain, {777777, master}, "4000:C", -4000, 16000, 12},
    };
    for (const Case& c : cases) {
        auto track = std::make_unique<LClickTrackSource>(rhythm, c.bars(), std::nullopt, c.bars);
        auto ring = std::make_unique<TrackMarkRing>();
        track->SetTrackMarks(ring.get());
        std::vector<Sample> audio(60000 * track->Channels());
        track->Read(audio.data(), 60000);  // the old track's marks are under way
        ASSERT_TRUE(track->Relocate(c.point)) << c.name;
        ring->Reset();  // as the output does when it hands the old track's buffers back
        constexpr std::int32_t kFrames = 2 * 24000;
        audio.assign(static_cast<std::size_t>(kFrames) * track->Channels(), 0);
        track->Read(audio.data(), kFrames);
        std::vector<TrackMark> marks;
        while (const TrackMark* mark = ring->Peek()) {
            if (mark->frame < kFrames) marks.push_back(*mark);
            ring->Pop();
        }
        ASSERT_TRUE(InFrameOrder(marks)) << c.name;
        ASSERT_FALSE(marks.empty()) << c.name;
        EXPECT_GE(marks.front().frame, 0) << c.name;

        // The clicks marked are the clicks heard: where a sound starts from its first frame.
        std::vector<std::string> heard;
        for (std::int64_t f = 0; f < kFrames; ++f) {
            const Sample s = audio[static_cast<std::size_t>(f) * track->Channels()];
            if (s == 0 || test::SampleFrame(s) != 0) continue;
            const std::int32_t tag = test::SampleTag(s);
            heard.push_back(std::to_string(f) + ":" + (tag == 1 ? "A" : tag == 2 ? "B" : "C"));
        }
        const std::vector<std::string> clicks = Clicks(marks);
        EXPECT_EQ(clicks, heard) << c.name;
        ASSERT_FALSE(clicks.empty()) << c.name;
        EXPECT_EQ(clicks.front(), c.firstClick) << c.name;

        // The pulses of the beat the point is in (those from the point on) and of the next one.
        std::vector<std::int64_t> want;
        for (std::int64_t beat = 0; beat < 2; ++beat) {
            for (std::int64_t p = 0; p < c.pulsesABeat; ++p) {
                const std::int64_t frame =
                    c.beatStart + beat * c.beatFrames + (p * c.beatFrames + c.pulsesABeat / 2) / c.pulsesABeat;
                if (frame >= 0) want.push_back(frame);
            }
        }
        std::vector<std::int64_t> pulses = Pulses(marks);
        ASSERT_GE(pulses.size(), want.size()) << c.name;
        pulses.resize(want.size());
        EXPECT_EQ(pulses, want) << c.name;
    }
}

// Moved past the end of its bars (a tempo map's), the track is silent and marks nothing, until
// moved back into them.
TEST(ClickTrackMarksTest, ATrackRelocatedPastTheEndOfItsBarsIsSilentUntilMovedBack) {
    const RhythmState rhythm = Rhythm(1);
    auto bars = [] { return Map("2 4/4 120\n"); };  // 192000 frames
    LClickTrackSource track(rhythm, bars(), std::nullopt, bars);
    auto ring = std::make_unique<TrackMarkRing>();
    track.SetTrackMarks(ring.get());
    std::vector<Sample> audio(48000 * track.Channels());
    track.Read(audio.data(), 48000);
    for (const std::int64_t past : {std::int64_t{192000}, std::int64_t{192000 + 30000}, std::int64_t{5000000}}) {
        track.Relocate(TransportPoint{past, std::nullopt});
        ring->Reset();
        track.Read(audio.data(), 48000);
        EXPECT_TRUE(std::all_of(audio.begin(), audio.end(), [](Sample v) { return v == 0; })) << "at " << past;
        EXPECT_EQ(ring->Peek(), nullptr) << "at " << past;
    }
    track.Relocate(TransportPoint{96000 + 1000, std::nullopt});
    ring->Reset();
    track.Read(audio.data(), 48000);
    std::vector<TrackMark> marks;
    while (const TrackMark* mark = ring->Peek()) {
        marks.push_back(*mark);
        ring->Pop();
    }
    ASSERT_FALSE(Clicks(marks).empty());
    EXPECT_EQ(Clicks(marks).front(), "23000:B") << "back in the second bar";
}

}  // namespace
}  // namespace tactivo

#include "ui/frontpanel/practice_display.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/practice_schedule.h"
#include "engine/tempo_map_schedule.h"
#include "engine/told_schedule.h"

namespace tactivo {
namespace {

constexpr std::int32_t kRate = 44100;
constexpr std::int32_t kTempo = 90;  // 29400 frames a beat
constexpr std::int32_t kBeatFrames = kRate * 60 / kTempo;
constexpr std::int32_t kMeasure4 = 3;
constexpr std::uint32_t kStartMs = 5000;
const HeardBeat kPlainBeat{kBeatFrames, kRate};

void ExpectPlain(const PracticeView& view) {
    EXPECT_FALSE(view.tempo);
    EXPECT_FALSE(view.countInBeats);
    EXPECT_FALSE(view.dimmed);
    EXPECT_FALSE(view.beatStartMs);
}

// The bars a schedule with these options lays out, as the channel tells them.
std::vector<PlayingBar> Bars(const PracticeOptions& options, std::int32_t measure, int count) {
    auto channel = std::make_shared<PracticeChannel>();
    ToldSchedule schedule(
        std::make_unique<PracticeSchedule>(ScheduleRhythm{kRate, kTempo, measure, 1, std::nullopt}, options, false, channel),
        channel);
    std::vector<PlayingBar> bars;
    BarPlan plan;
    for (int i = 0; i < count; ++i) {
        schedule.NextBar(plan);
        bars.push_back(channel->Playing());
    }
    return bars;
}

// panelTempo: nothing while a song plays.
PracticeView ViewAt(const std::vector<PlayingBar>& bars, std::int64_t frame,
                    std::optional<std::int32_t> panelTempo = kTempo) {
    for (auto it = bars.rbegin(); it != bars.rend(); ++it) {
        if (it->startFrame <= frame) return ViewOfBar(*it, frame, kRate, panelTempo, kStartMs);
    }
    return {};
}

TEST(PracticeDisplayTest, ACountInCountsItsBeatsDownAndThenShowsTheTempoAgain) {
    PracticeOptions options;
    options.countInBars = 2;
    const std::vector<PlayingBar> bars = Bars(options, kMeasure4, 4);
    const struct {
        std::int64_t frame;
        std::optional<std::int32_t> left;
    } cases[] = {
        {0, 8}, {kBeatFrames - 1, 8}, {kBeatFrames, 7}, {4 * kBeatFrames + 10, 4}, {8 * kBeatFrames - 1, 1},
        {8 * kBeatFrames, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        const PracticeView view = ViewAt(bars, c.frame);
        EXPECT_EQ(view.countInBeats, c.left);
        EXPECT_FALSE(view.tempo) << "the count-in plays at the start tempo";
    }
}

TEST(PracticeDisplayTest, AMutedBarDimsTheBallAndOnlyIt) {
    PracticeOptions options;
    options.playBars = 1;
    options.muteBars = 2;
    const std::vector<PlayingBar> bars = Bars(options, 5 /* 5(3+2) */, 4);
    const bool dimmed[] = {false, true, true, false};
    for (std::size_t b = 0; b < bars.size(); ++b) {
        SCOPED_TRACE(b);
        const PracticeView view = ViewAt(bars, bars[b].startFrame + 3 * kBeatFrames);
        EXPECT_EQ(view.dimmed, dimmed[b]);
        const BeatMoment moment = PracticeMoment({kPlainBeat, true, kStartMs, kStartMs + 7000}, view);
        EXPECT_EQ(moment.dimmed, dimmed[b]);
        EXPECT_EQ(moment.beat.frames, kPlainBeat.frames);
        EXPECT_EQ(moment.startMs, kStartMs);
    }
}

TEST(PracticeDisplayTest, DuringARampTheTempoAndTheBallFollowTheBarHeard) {
    PracticeOptions options;
    options.rampTo = 100;
    options.rampStep = 5;
    options.rampBars = 1;
    // Three beats a bar: the beats before bar 1 are odd in number.
    const std::vector<PlayingBar> bars = Bars(options, 2 /* "3" */, 3);
    const PracticeView first = ViewAt(bars, 10);
    EXPECT_FALSE(first.tempo) << "the first bar plays the start tempo";
    const PracticeView second = ViewAt(bars, bars[1].startFrame + 10);
    ASSERT_EQ(second.tempo, 95);
    // The first whole millisecond at which the bar's first frame is heard.
    const std::uint32_t barStartMs = kStartMs + static_cast<std::uint32_t>((bars[1].startFrame * 1000 + kRate - 1) / kRate);
    EXPECT_EQ(second.beatStartMs, barStartMs);
    EXPECT_TRUE(second.oddBeatsBefore);
    const BeatMoment moment = PracticeMoment({kPlainBeat, true, kStartMs, barStartMs + 10}, second);
    // The heard beat of 95 bpm: the whole-frame interval of its grid.
    EXPECT_EQ(moment.beat.frames, static_cast<std::uint64_t>(kRate * 60 / 95));
    EXPECT_EQ(moment.beat.rate, kRate);
    // A beat earlier than the bar, so the ball goes on in the direction it had.
    EXPECT_EQ(moment.startMs, barStartMs - static_cast<std::uint32_t>(std::ceil(moment.beat.PeriodMs())));
    EXPECT_EQ(ViewAt(bars, bars[2].startFrame).tempo, 100);
    EXPECT_FALSE(ViewAt(bars, bars[2].startFrame).oddBeatsBefore);
}

// A song: a count-in at the first entry's meter, a 6/8 part, a tempo change and a gradual one.
TEST(PracticeDisplayTest, DuringASongTheBallSwingsThroughEachBeatOfTheMapHeard) {
    const TempoMapParse parsed = ParseTempoMap("1 6/8 90\n1 4/4 120\n1 6/8 120-60\n", "song.map");
    ASSERT_TRUE(parsed.map) << parsed.error;
    auto channel = std::make_shared<PracticeChannel>();
    ToldSchedule schedule(std::make_unique<TempoMapSchedule>(*parsed.map, kRate, 1, 0, 1), channel);
    std::vector<PlayingBar> bars;
    BarPlan plan;
    while (schedule.NextBar(plan)) bars.push_back(channel->Playing());
    ASSERT_EQ(bars.size(), 4u);

    // Every beat's exact start, rounded to the frame: 6 count-in beats at 90 in eighths, six
    // more, four at 120 in quarters, then six eighths slowing from 120 to 60 across the bar.
    std::vector<long double> seconds;
    for (int i = 0; i < 12; ++i) seconds.push_back(240.0L / (90 * 8));
    for (int i = 0; i < 4; ++i) seconds.push_back(0.5L);
    for (int i = 0; i < 6; ++i) {
        const long double a = 120.0L - 60.0L * i / 6;
        const long double b = 120.0L - 60.0L * (i + 1) / 6;
        seconds.push_back(240.0L * std::log(b / a) / ((b - a) * 8));
    }
    std::vector<std::int64_t> starts{0};
    long double at = 0.0L;
    for (const long double s : seconds) {
        at += s;
        starts.push_back(static_cast<std::int64_t>(std::floor(at * kRate + 0.5L)));
    }

    const struct {
        std::uint32_t ms;  // after the first frame is heard
        std::optional<std::int32_t> countIn;
        std::int32_t tempo;  // the bar's: a gradual change shows where its bar starts
    } cases[] = {
        {0, 6, 90},        {340, 5, 90},       {1999, 1, 90},  {2000, std::nullopt, 90}, {2700, std::nullopt, 90},
        {4000, std::nullopt, 120}, {5730, std::nullopt, 120}, {6000, std::nullopt, 120}, {6260, std::nullopt, 120},
        {7100, std::nullopt, 120}, {7900, std::nullopt, 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ms);
        const std::int64_t frame = std::int64_t{c.ms} * kRate / 1000;
        const auto heard = static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), frame) - starts.begin() - 1);
        ASSERT_LT(heard + 1, starts.size());
        const PracticeView view = ViewAt(bars, frame, std::nullopt);
        EXPECT_EQ(view.countInBeats, c.countIn);
        EXPECT_EQ(view.tempo, c.tempo);
        const std::uint32_t now = kStartMs + c.ms;
        const BeatMoment moment = PracticeMoment({kPlainBeat, true, kStartMs, now}, view);
        EXPECT_EQ(moment.beat.frames, static_cast<std::uint64_t>(starts[heard + 1] - starts[heard]));
        const HeardBeatPosition ball = HeardBeatAt(moment.beat, now - moment.startMs);
        EXPECT_EQ(ball.beat % 2, heard % 2) << "the ball swings the way of the beat heard";
        // Into the beat as far as the heard frame is, within the millisecond the clock counts.
        const double intoMs = static_cast<double>(frame - starts[heard]) * 1000 / kRate;
        EXPECT_NEAR(ball.msIntoBeat, intoMs, 1.0);
    }
}

TEST(PracticeDisplayTest, WithoutPracticeThePanelShowsWhatItAlwaysDid) {
    const std::vector<PlayingBar> bars = Bars({}, kMeasure4, 3);
    for (const PlayingBar& bar : bars) ExpectPlain(ViewAt(bars, bar.startFrame + 100));
    const BeatMoment plain{kPlainBeat, true, kStartMs, kStartMs + 1234};
    const BeatMoment shown = PracticeMoment(plain, {});
    EXPECT_EQ(shown.beat.frames, plain.beat.frames);
    EXPECT_EQ(shown.startMs, plain.startMs);
    EXPECT_FALSE(shown.dimmed);
}

TEST(PracticeDisplayTest, ADimmedBallIsDrawnFainterInTheSamePlace) {
    const QSize panel(200, 80);
    BeatMoment moment{kPlainBeat, true, kStartMs, kStartMs + 300};
    const QImage bright = RenderBeatFrame(moment, panel);
    moment.dimmed = true;
    const QImage dim = RenderBeatFrame(moment, panel);
    int brightest = 0;
    int dimmest = 0;
    bool sameShape = true;
    for (int y = 0; y < panel.height(); ++y) {
        for (int x = 0; x < panel.width(); ++x) {
            const int a = qGray(bright.pixel(x, y));
            const int b = qGray(dim.pixel(x, y));
            brightest = std::max(brightest, a);
            dimmest = std::max(dimmest, b);
            // Faint edges may round to black at a third of their light; the body may not.
            if ((a > 64 && b == 0) || (a == 0 && b > 0)) sameShape = false;
        }
    }
    EXPECT_TRUE(sameShape);
    EXPECT_LT(dimmest * 2, brightest);
}

}  // namespace
}  // namespace tactivo

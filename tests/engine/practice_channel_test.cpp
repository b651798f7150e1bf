/*
 * Exercises the exchange between a reader of practice options and the schedule that plays them.
 * Options go in through Offer and come out once through Take; played bars go back through Publish
 * and are read with Playing or BarAt. The hand-over tests give a schedule the shared channel, play
 * some bars, offer new options and compare the bars that follow. The channel tests use it on its
 * own, without a schedule, and one of them reads offers on a different thread from the one that
 * makes them.
 */
#include "engine/practice_channel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "base/text_encoding.h"
#include "engine/practice_schedule.h"
#include "engine/practice_setup.h"
#include "engine/told_schedule.h"

namespace tactivo {
namespace {

constexpr std::int32_t kRate = 44100;
constexpr std::int32_t kMeasure4 = 3;  // "4": Xxxx

// Converted to UTF-8 so that a bar's marks compare by content with the plain string literals of
// the case table.
std::string Marks(const BarPlan& bar) { return Utf8FromUtf16(BarMarksText(bar)); }

// Takes the options by value and returns them, so a case can be built inside the table. EXPECT is
// used because a gtest ASSERT cannot stand in a function that returns a value; a refused pattern
// is reported and the options are returned all the same.
PracticeOptions WithPattern(PracticeOptions options, std::u16string_view pattern) {
    EXPECT_TRUE(PatternFromText(pattern, options));
    return options;
}

// A schedule that plays `before` bars, is offered new options, and plays on.
struct HandOver {
    const char* name;
    PracticeOptions start;
    PracticeOptions offered;
    // Counts calls of NextBar, count-in bars included: with a count-in of two and one bar played,
    // the next bar is number -1.
    std::int32_t barsBefore;
    // Bar after bar from the first, after the offer: number, tempo, muted, count-in, marks.
    struct Bar {
        std::int64_t number;
        std::int32_t tempo;
        bool muted;
        bool countIn;
        const char* marks;
    };
    std::vector<Bar> after;
};

// Leaves every other option at its default, so a ramp offered over other options also switches
// those off.
PracticeOptions Ramp(std::int32_t to, std::int32_t step, std::int32_t bars) {
    PracticeOptions o;
    o.rampTo = to;
    o.rampStep = step;
    o.rampBars = bars;
    return o;
}

// The cycle is play bars first, then silent ones: with 1 and 1, bars 0 and 2 sound while bars 1
// and 3 are mute.
PracticeOptions Gap(std::int32_t play, std::int32_t mute) {
    PracticeOptions o;
    o.playBars = play;
    o.muteBars = mute;
    return o;
}

PracticeOptions CountIn(std::int32_t bars) {
    PracticeOptions o;
    o.countInBars = bars;
    return o;
}

TEST(PracticeHandOverTest, OfferedOptionsPlayFromTheNextBarAndTheCountsGoOn) {
    // Each case is chosen so that the old options would give a different bar or the count would
    // show a restart. "gap off" stops before bar 3, which the old gap would have muted. "new
    // target" has reached bar 2, where the ramp gives 80 + 2 * 5 = 90, but the new target holds it
    // at 85.
    const HandOver cases[] = {
        {"pattern", {}, WithPattern({}, u"X.x"), 2, {{2, 80, false, false, "X.x"}, {3, 80, false, false, "X.x"}}},
        // Trainer bar 2 of "1 on 1 off" plays, bar 3 is silent.
        {"gap on", {}, Gap(1, 1), 2, {{2, 80, false, false, "Xxxx"}, {3, 80, true, false, "Xxxx"}}},
        {"gap off", Gap(1, 1), {}, 3, {{3, 80, false, false, "Xxxx"}}},
        // The ramp counts from trainer bar 0: bar 2 of steps every bar is two steps up.
        {"ramp on", {}, Ramp(100, 5, 1), 2, {{2, 90, false, false, "Xxxx"}, {3, 95, false, false, "Xxxx"}}},
        {"new target", Ramp(100, 5, 1), Ramp(85, 5, 1), 2, {{2, 85, false, false, "Xxxx"}}},
        // A count-in under way plays on; one offered later has nothing to add.
        {"count-in plays on", CountIn(2), {}, 1, {{-1, 80, false, true, "Xxxx"}, {0, 80, false, false, "Xxxx"}}},
        {"count-in too late", {}, CountIn(2), 1, {{1, 80, false, false, "Xxxx"}}},
    };
    for (const HandOver& c : cases) {
        SCOPED_TRACE(c.name);
        auto channel = std::make_shared<PracticeChannel>();
        // The same channel goes to the inner schedule, which picks up offers from it, and to the
        // wrapper around it, which is there so that the channel can tell what is playing. The
        // channel is held by shared pointers because the schedules and the test use it together.
        ToldSchedule schedule(std::make_unique<PracticeSchedule>(ScheduleRhythm{kRate, 80, kMeasure4, 1, std::nullopt},
                                                                c.start, false, channel),
                              channel);
        BarPlan bar;
        for (std::int32_t i = 0; i < c.barsBefore; ++i) ASSERT_TRUE(schedule.NextBar(bar));
        // The offer falls between two calls of NextBar, so the bars already handed out stay as
        // they were and the next one is the first that can follow it.
        channel->Offer(c.offered);
        for (const HandOver::Bar& want : c.after) {
            ASSERT_TRUE(schedule.NextBar(bar));
            EXPECT_EQ(bar.number, want.number);
            EXPECT_EQ(bar.tempo, want.tempo);
            EXPECT_EQ(bar.muted, want.muted);
            EXPECT_EQ(bar.countIn, want.countIn);
            EXPECT_EQ(Marks(bar), want.marks);
            // Read straight after NextBar, so the channel must already tell of the bar just handed
            // out, not the one before it.
            const PlayingBar told = channel->Playing();
            EXPECT_EQ(told.number, want.number);
            EXPECT_EQ(told.tempo, want.tempo);
            EXPECT_EQ(told.muted, want.muted);
            EXPECT_EQ(told.countIn, want.countIn);
        }
    }
}

// A bar here is 4 beats of 7 clicks, so click 28 is the first bar line and click 56 the second.
// The schedule is used without its wrapper, which shows that it takes the offer itself.
TEST(PracticeHandOverTest, ExactTempoOfferedStartsTheExactGridAtTheNextBar) {
    // 44100 * 60 / (7 * 140) is not whole: the two grids differ in every bar's length.
    constexpr std::int32_t kTempo = 140;
    auto channel = std::make_shared<PracticeChannel>();
    PracticeSchedule schedule({kRate, kTempo, kMeasure4, 7, std::nullopt}, {}, false, channel);
    BarPlan bar;
    ASSERT_TRUE(schedule.NextBar(bar));
    EXPECT_EQ(bar.Frames(), StretchClickFrame(28, kRate, kTempo, 7, false));
    PracticeOptions exact;
    exact.exactTempo = true;
    channel->Offer(exact);
    ASSERT_TRUE(schedule.NextBar(bar));
    // The expected length is click 28 counted from zero, as the exact grid begins afresh at the
    // offered bar and does not count the bar played before it.
    EXPECT_EQ(bar.Frames(), StretchClickFrame(28, kRate, kTempo, 7, true));
    ASSERT_TRUE(schedule.NextBar(bar));
    // A later bar is measured as the distance between two grid positions, not as a fixed length,
    // because each position is rounded from the start of the grid.
    EXPECT_EQ(bar.Frames(), StretchClickFrame(56, kRate, kTempo, 7, true) - StretchClickFrame(28, kRate, kTempo, 7, true));
}

// A second offer replaces one that was not yet taken, and a taken offer is gone: Take then returns
// false until the next Offer.
TEST(PracticeChannelTest, TheNewestOfferIsTakenOnce) {
    PracticeChannel channel;
    PracticeOptions taken;
    EXPECT_FALSE(channel.Take(taken));
    channel.Offer(CountIn(1));
    channel.Offer(CountIn(2));
    ASSERT_TRUE(channel.Take(taken));
    EXPECT_EQ(taken.countInBars, 2);
    EXPECT_FALSE(channel.Take(taken));
    // Slots go round: many offers later the newest still arrives whole.
    for (std::int32_t n = 0; n < 10; ++n) {
        channel.Offer(Ramp(100 + n, 1 + n, 2 + n));
        // Takes after n = 1, 4 and 7, so offers pile up two or three deep between takes. Offers 8
        // and 9 are left at the end, and the last Take must give n = 9: 109, 10 and 11.
        if (n % 3 == 1) {
            ASSERT_TRUE(channel.Take(taken));
        }
    }
    ASSERT_TRUE(channel.Take(taken));
    EXPECT_EQ(taken, Ramp(109, 10, 11));
}

TEST(PracticeChannelTest, ABarIsToldWithItsOwnBeatsHoweverUnevenAndSubdivided) {
    // Three beats of two clicks each, the beats 100, 80 and 60 frames long.
    BarPlan plan;
    plan.beats = 3;
    plan.subdivisions = 2;
    plan.tempo = 119.6;
    // Six clicks need seven entries, the last being the end of the bar. Every second entry starts
    // a beat, which gives 0, 100, 180 and the end at 240.
    const std::int64_t clicks[] = {0, 50, 100, 140, 180, 210, 240};
    std::copy(std::begin(clicks), std::end(clicks), plan.clickStart.begin());
    PracticeChannel channel;
    // The bar starts at frame 1000 of the playback and has 7 beats before it. The tempo of 119.6
    // must be told as 120, rounded and not cut.
    channel.Publish(PlayingBarOf(plan, 1000, 7));
    const PlayingBar bar = channel.Playing();
    EXPECT_EQ(bar.tempo, 120);
    EXPECT_EQ(bar.frames, 240);
    EXPECT_EQ(bar.beatsBefore, 7);
    EXPECT_EQ(bar.beatStart[1], 100);
    EXPECT_EQ(bar.beatStart[3], 240);
    // Frames count from the start of playback: 1100 is 100 frames into the bar and so the first
    // frame of beat 1. A frame before the bar gives beat 0, and one past its end at 1240 gives the
    // last beat, 2.
    const struct {
        std::int64_t frame;
        std::int32_t beat;
    } cases[] = {{900, 0}, {1000, 0}, {1099, 0}, {1100, 1}, {1179, 1}, {1180, 2}, {1239, 2}, {1300, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        EXPECT_EQ(bar.BeatAt(c.frame), c.beat);
    }
}

TEST(PracticeChannelTest, TheBarHeardIsTheLastStartedAtOrBeforeTheFrame) {
    PracticeChannel channel;
    EXPECT_FALSE(channel.BarAt(0));
    // Bars of 1000 frames, numbered from -2 (a count-in of two).
    for (std::int64_t n = 0; n < 12; ++n) {
        // Bar n starts at n * 1000 and is numbered n - 2, which is why the checks below get back
        // to n with number + 2. The first two are count-in bars and every third is mute.
        channel.Publish({n - 2, 90, n < 2, n % 3 == 2, n * 1000, 1000, 4});
    }
    // A bar's first frame belongs to it and the frame before to its predecessor: 11000 gives bar
    // 9, 10999 bar 8. Of the twelve bars the early ones have been overwritten, so frame 0 is
    // answered by the oldest still kept, bar 2, which starts at 4000.
    const struct {
        std::int64_t frame;
        std::int64_t number;
    } cases[] = {{11999, 9}, {11000, 9}, {10999, 8}, {4000, 2}, {0, 2} /* older than the ring */};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        const std::optional<PlayingBar> bar = channel.BarAt(c.frame);
        // Stops the test when there is no bar, as the lines below read through the optional.
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->number, c.number);
        EXPECT_EQ(bar->startFrame, (c.number + 2) * 1000);
        EXPECT_EQ(bar->muted, (c.number + 2) % 3 == 2);
    }
    EXPECT_EQ(channel.Playing().number, 9);
}

TEST(PracticeChannelTest, AReaderOnAnotherThreadSeesOnlyWholeOffersInTheirOrder) {
    PracticeChannel channel;
    constexpr std::int32_t kOffers = 20000;
    std::thread writer([&] {
        // Each offer carries its own number in all three fields, so a mix of two offers shows as
        // unequal fields, and the rising numbers show the order.
        for (std::int32_t n = 1; n <= kOffers; ++n) channel.Offer(Ramp(n, n, n));
    });
    std::int32_t last = 0;
    PracticeOptions taken;
    // The reader may miss offers that were replaced before it looked, so it checks for rising
    // numbers, not for each one. The loop can end because no later offer replaces the last, which
    // stays until it is taken.
    while (last < kOffers) {
        if (!channel.Take(taken)) continue;
        // All three fields from one offer, and never an older one than before.
        ASSERT_EQ(taken.rampStep, taken.rampTo);
        ASSERT_EQ(taken.rampBars, taken.rampTo);
        ASSERT_GT(taken.rampTo, last);
        last = taken.rampTo;
    }
    writer.join();
    EXPECT_EQ(last, kOffers);
}

}  // namespace
}  // namespace tactivo

/*
 * Plays setlists made of short tempo maps and checks which entry each bar comes from and when the
 * list moves on. SetlistSchedule hands out bars one after another, and its Steps record where each
 * was placed so that a display can find it again by frame. The Play helper walks a schedule and
 * compares both views of every bar, while each test sets up entries, rules for moving on and a
 * starting point.
 */
#include "engine/setlist_schedule.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/tempo_map_schedule.h"

namespace tactivo {
namespace {

constexpr std::int32_t kRate = 8000;

// An entry playing a map, told apart from the others by its tempo.
SetlistPart Map(const char* text, EntryAdvance advance = EntryAdvance::kKey, std::int32_t bars = 0) {
    TempoMapParse parsed = ParseTempoMap(text, "part.map");
    EXPECT_TRUE(parsed.map) << parsed.error;
    // The bar count matters only to entries that move on after their bars. The default rule waits
    // for a key, which none of these tests presses.
    return SetlistPart{std::make_unique<TempoMapSchedule>(*parsed.map, kRate, 1), advance, bars};
}
// An entry with nothing to play, as when its source can no longer be had.
SetlistPart Gone() { return SetlistPart{}; }

// One bar as heard: the entry it belongs to, its number in the entry, its tempo, whether muted.
struct Heard {
    // Index in the full list, entries that have gone included.
    std::size_t part;
    std::int64_t number;
    double tempo;
    // Defaults to false so that expected bars may leave it out.
    bool muted = false;
    bool operator==(const Heard&) const = default;
};
// Found by gtest through the type's namespace, so a failed comparison prints readable bars and not
// raw bytes.
void PrintTo(const Heard& h, std::ostream* out) {
    *out << "part " << h.part << " bar " << h.number << " at " << h.tempo << (h.muted ? " muted" : "");
}

// Plays up to maxBars bars; each bar is read back as a display finds it at its first and last
// frame.
std::vector<Heard> Play(SetlistSchedule& schedule, int maxBars = 20) {
    std::vector<Heard> heard;
    BarPlan bar;
    // Sum of the lengths of the bars so far, and so the first frame of the next one.
    std::int64_t frame = 0;
    for (int k = 0; k < maxBars; ++k) {
        // The schedule ends the loop by returning false; maxBars is there for an entry that waits
        // and would go on giving bars.
        if (!schedule.NextBar(bar)) break;
        const std::optional<SetlistSteps::PlayedBar> played = schedule.Steps().BarAt(frame);
        EXPECT_TRUE(played);
        // EXPECT only records the failure, so the loop must leave before the empty result is read.
        if (!played) break;
        // As a display finds it, anywhere in the bar.
        EXPECT_EQ(schedule.Steps().BarAt(frame + bar.Frames() - 1)->start, frame);
        EXPECT_EQ(played->start, frame);
        EXPECT_EQ(played->frames, bar.Frames());
        EXPECT_EQ(played->number, bar.number);
        EXPECT_EQ(played->tempo, bar.tempo);
        EXPECT_EQ(played->muted, bar.muted);
        // The bar plan does not say which entry it belongs to; that comes from the steps.
        heard.push_back({played->part, bar.number, bar.tempo, bar.muted});
        EXPECT_GT(bar.Frames(), 0);
        // Advances only after the lookups, which need the start of this bar.
        frame += bar.Frames();
    }
    return heard;
}


TEST(SetlistScheduleTest, EntriesGoOnByThemselvesAtAMapsEndAndAfterTheirBars) {
    std::vector<SetlistPart> parts;
    parts.push_back(Map("1 120", EntryAdvance::kEnd));
    parts.push_back(Map("10 90", EntryAdvance::kBars, 2));
    parts.push_back(Map("1 60\n1 70", EntryAdvance::kEnd));
    SetlistSchedule schedule(std::move(parts), 0);
    // The second map has ten bars but leaves after two by its rule. Bar numbers begin at 0 again
    // in each entry and run on within one, as in the last map with its two lines.
    EXPECT_EQ(Play(schedule), (std::vector<Heard>{
                                      {0, 0, 120}, {1, 0, 90}, {1, 1, 90}, {2, 0, 60}, {2, 1, 70}}));
}

TEST(SetlistScheduleTest, AMapThatEndsWithoutARuleWaitsInSilenceForTheKey) {
    std::vector<SetlistPart> parts;
    parts.push_back(Map("1 3/4 120"));
    parts.push_back(Map("1 60", EntryAdvance::kEnd));
    SetlistSchedule schedule(std::move(parts), 0);
    // The one-bar map is followed by mute bars that keep its tempo and go on counting. The limit
    // of three stops the loop, and the second entry is not reached, as nothing moves the list on.
    EXPECT_EQ(Play(schedule, 3), (std::vector<Heard>{{0, 0, 120}, {0, 1, 120, true}, {0, 2, 120, true}}));
    EXPECT_EQ(schedule.Steps().EndFrame(), std::nullopt);
}

TEST(SetlistScheduleTest, GoneEntriesArePassedOver) {
    struct Case {
        const char* name;
        std::size_t first;
        std::vector<Heard> heard;
    } cases[] = {
        {"from the start", 0, {{1, 0, 80}, {3, 0, 40}}},
        {"from an entry that has gone", 2, {{3, 0, 40}}},
        {"from past the end, where it has gone: nothing", 9, {}},
    };
    for (const Case& c : cases) {
        // Built anew for every case because the parts are moved into the schedule.
        std::vector<SetlistPart> parts;
        parts.push_back(Gone());
        parts.push_back(Map("1 80", EntryAdvance::kEnd));
        parts.push_back(Gone());
        parts.push_back(Map("1 40", EntryAdvance::kEnd));
        parts.push_back(Gone());
        SetlistSchedule schedule(std::move(parts), c.first);
        // The entries heard are 1 and 3, not renumbered to 0 and 1. A start on a gone entry slides
        // forward to the next that can play, and there is none after the last.
        EXPECT_EQ(Play(schedule), c.heard) << c.name;
    }
}

TEST(SetlistScheduleTest, ASetlistEndsAfterItsLastEntryAndOneWithNothingLeftPlaysNothing) {
    std::vector<SetlistPart> parts;
    parts.push_back(Map("1 120", EntryAdvance::kEnd));
    parts.push_back(Gone());
    SetlistSchedule schedule(std::move(parts), 0);
    BarPlan bar;
    EXPECT_TRUE(schedule.NextBar(bar));
    // The end is not known when the last bar is handed out, only once NextBar has found that
    // nothing follows.
    EXPECT_EQ(schedule.Steps().EndFrame(), std::nullopt);
    EXPECT_FALSE(schedule.NextBar(bar));
    EXPECT_FALSE(schedule.NextBar(bar));
    EXPECT_EQ(schedule.Steps().EndFrame(), 4 * 4000);  // a bar of four beats at 120

    // Two ways to have nothing: a list whose only entry has gone, and a list without entries. Both
    // end at the first call.
    std::vector<SetlistPart> gone;
    gone.push_back(Gone());
    SetlistSchedule nothing(std::move(gone), 0);
    EXPECT_FALSE(nothing.NextBar(bar));
    SetlistSchedule empty({}, 0);
    EXPECT_FALSE(empty.NextBar(bar));
}

}  // namespace
}  // namespace tactivo

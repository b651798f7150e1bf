#include "engine/setlist_schedule.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/tempo_map_schedule.h"

namespace tactivo {
namespace {

constexpr std::int32_t kRate = 8000;

// An entry playing a map, told apart from the others by its tempo.
SetlistPart Map(const char* text, EntryAdvance advance = EntryAdvance::kKey, std::int32_t bars = 0) {
    TempoMapParse parsed = ParseTempoMap(text, "part.map");
    EXPECT_TRUE(parsed.map) << parsed.error;
    return SetlistPart{std::make_unique<TempoMapSchedule>(*parsed.map, kRate, 1), advance, bars};
}
SetlistPart Gone() { return SetlistPart{}; }

// One bar as heard: the entry it belongs to, its number in the entry, its tempo, whether muted.
struct Heard {
    std::size_t part;
    std::int64_t number;
    double tempo;
    bool muted = false;
    bool operator==(const Heard&) const = default;
};
void PrintTo(const Heard& h, std::ostream* out) {
    *out << "part " << h.part << " bar " << h.number << " at " << h.tempo << (h.muted ? " muted" : "");
}

// Plays up to maxBars bars, stepping by steps[k] before bar k; each bar's entry is read back
// at the bar's first frame, and every bar must follow the one before without a gap.
std::vector<Heard> Play(SetlistSchedule& schedule, std::map<int, int> steps, int maxBars = 20) {
    std::vector<Heard> heard;
    BarPlan bar;
    std::int64_t frame = 0;
    for (int k = 0; k < maxBars; ++k) {
        if (steps.count(k)) schedule.Steps().Step(steps[k]);
        if (!schedule.NextBar(bar)) break;
        heard.push_back({schedule.Steps().PartAt(frame), bar.number, bar.tempo, bar.muted});
        EXPECT_EQ(schedule.Steps().PartAt(frame + bar.Frames() - 1), heard.back().part);
        EXPECT_GT(bar.Frames(), 0);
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
    EXPECT_EQ(Play(schedule, {}), (std::vector<Heard>{
                                      {0, 0, 120}, {1, 0, 90}, {1, 1, 90}, {2, 0, 60}, {2, 1, 70}}));
}

TEST(SetlistScheduleTest, AStepTakesEffectAtTheNextBarStartAndGoesBackToTheStart) {
    std::vector<SetlistPart> parts;
    parts.push_back(Map("100 100-200"));
    parts.push_back(Map("100 60"));
    SetlistSchedule schedule(std::move(parts), 0);
    const std::vector<Heard> heard = Play(schedule, {{2, +1}, {4, -1}}, 6);
    EXPECT_EQ(heard, (std::vector<Heard>{
                         {0, 0, 100}, {0, 1, 101}, {1, 0, 60}, {1, 1, 60}, {0, 0, 100}, {0, 1, 101}}));
}

TEST(SetlistScheduleTest, AMapThatEndsWithoutARuleWaitsInSilenceForTheKey) {
    std::vector<SetlistPart> parts;
    parts.push_back(Map("1 3/4 120"));
    parts.push_back(Map("1 60", EntryAdvance::kEnd));
    SetlistSchedule schedule(std::move(parts), 0);
    EXPECT_EQ(Play(schedule, {{3, +1}}), (std::vector<Heard>{
                                             {0, 0, 120}, {0, 1, 120, true}, {0, 2, 120, true}, {1, 0, 60}}));
}

TEST(SetlistScheduleTest, GoneEntriesArePassedOverAndStepsStopAtTheEnds) {
    struct Case {
        const char* name;
        std::size_t first;
        std::map<int, int> steps;
        std::vector<Heard> heard;
    } cases[] = {
        {"starts at the first entry that plays", 0, {}, {{1, 0, 80}, {1, 1, 80}}},
        {"a step skips gone entries", 1, {{1, +1}}, {{1, 0, 80}, {3, 0, 40}}},
        {"and so does going back", 3, {{1, -1}}, {{3, 0, 40}, {1, 0, 80}}},
        {"nothing before the first", 1, {{1, -1}}, {{1, 0, 80}, {1, 1, 80}}},
        {"nothing after the last", 3, {{1, +1}}, {{3, 0, 40}, {3, 1, 40}}},
        {"steps add up and stop at the last", 1, {{1, +7}}, {{1, 0, 80}, {3, 0, 40}}},
        {"a first entry that has gone starts at the next", 2, {}, {{3, 0, 40}, {3, 1, 40}}},
    };
    for (const Case& c : cases) {
        std::vector<SetlistPart> parts;
        parts.push_back(Gone());
        parts.push_back(Map("50 80"));
        parts.push_back(Gone());
        parts.push_back(Map("50 40"));
        parts.push_back(Gone());
        SetlistSchedule schedule(std::move(parts), c.first);
        EXPECT_EQ(Play(schedule, c.steps, 2), c.heard) << c.name;
    }
}

TEST(SetlistScheduleTest, ASetlistEndsAfterItsLastEntryAndOneWithNothingLeftPlaysNothing) {
    std::vector<SetlistPart> parts;
    parts.push_back(Map("1 120", EntryAdvance::kEnd));
    parts.push_back(Gone());
    SetlistSchedule schedule(std::move(parts), 0);
    BarPlan bar;
    EXPECT_TRUE(schedule.NextBar(bar));
    EXPECT_FALSE(schedule.NextBar(bar));
    EXPECT_FALSE(schedule.NextBar(bar));

    std::vector<SetlistPart> gone;
    gone.push_back(Gone());
    SetlistSchedule nothing(std::move(gone), 0);
    EXPECT_FALSE(nothing.NextBar(bar));
    SetlistSchedule empty({}, 0);
    EXPECT_FALSE(empty.NextBar(bar));
}

}  // namespace
}  // namespace tactivo

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "audio/track_marks.h"
#include "engine/click_track_source.h"
#include "engine/index_source.h"
#include "engine/practice_schedule.h"

// Counts every allocation of this test program, so a Read that allocates shows. Kept out of
// line so the compiler does not take the malloc/free pair inside for a new/delete mismatch.
namespace {
std::atomic<long> gAllocations{0};
}  // namespace

[[gnu::noinline]] void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace tactivo {
namespace {

TEST(ClickTrackAllocationTest, ReadAllocatesNothing) {
    RhythmState rhythm;
    rhythm.beatSound = MakeSource<test::IndexSource>(2, 2000);
    rhythm.accentSound = MakeSource<test::IndexSource>(1, 2000, 44100, 2);
    rhythm.clickSound = MakeSource<test::IndexSource>(3, 2000);
    rhythm.tempo = 280;
    rhythm.measureIndex = 5;
    rhythm.subdivisions = 8;
    rhythm.UpdateFrameCounts();
    LClickTrackSource plain(rhythm);
    // Every practice rule at once, the exact grid and a second voice, over many bars.
    PracticeOptions practice;
    practice.countInBars = 1;
    practice.rampTo = 200;
    practice.rampBars = 1;
    practice.playBars = 1;
    practice.muteBars = 1;
    practice.patternBeats = 3;
    practice.pattern = {BeatMark::kAccent, BeatMark::kSilent, BeatMark::kBeat};
    practice.swingPercent = 60;
    practice.polyClicks = 5;
    practice.exactTempo = true;
    LClickTrackSource bars(rhythm,
                           std::make_unique<PracticeSchedule>(ScheduleRhythm{44100, 280, 5, 8, {}}, practice),
                           MakeSource<test::IndexSource>(4, 500));
    // The same with a device asking for marks: more than the ring holds, so it also drops.
    LClickTrackSource marked(rhythm,
                             std::make_unique<PracticeSchedule>(ScheduleRhythm{44100, 280, 5, 8, {}}, practice),
                             MakeSource<test::IndexSource>(4, 500));
    auto marks = std::make_unique<TrackMarkRing>();
    marked.SetTrackMarks(marks.get());
    for (LClickTrackSource* track : {&plain, &bars, &marked}) {
        std::vector<Sample> buffer(static_cast<std::size_t>(kMaxReadFrames) * track->Channels());
        const long before = gAllocations.load();
        const int calls = track == &marked ? 400 : 100;  // 74 s fill the ring
        for (int call = 0; call < calls; ++call) track->Read(buffer.data(), kMaxReadFrames);
        EXPECT_EQ(gAllocations.load() - before, 0);
    }
    EXPECT_GT(marks->Dropped(), 0u);
}

}  // namespace
}  // namespace tactivo

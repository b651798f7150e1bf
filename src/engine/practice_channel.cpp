/*
 * Carries bars from the player's thread to the UI thread without locks, while practice options
 * travel the other way. A laid-out plan is first reduced to its beat starts, then written field by
 * field into a ring slot, and only then does the count of bars told go up. Readers load that count
 * first and work backwards from the newest slot, so the order of the two steps on each side is
 * what keeps a bar whole.
 */
#include "engine/practice_channel.h"

#include <algorithm>
#include <cmath>

namespace tactivo {

namespace {
constexpr std::uint8_t kCountInFlag = 1;
constexpr std::uint8_t kMutedFlag = 2;

// How many beatStart entries are in use: one for each beat plus the bar's end, so 4 beats give 5.
// The clamp keeps loops over them inside the array.
std::size_t BeatEnds(std::int32_t beats) { return static_cast<std::size_t>(std::clamp(beats, 0, kMaxBarBeats)) + 1; }
}  // namespace

// Only the inner beat ends are searched, which keeps the result within the bar. With beats
// starting at 0, 100, 200 and 300, offset 100 gives beat 1, offset 450 gives 3 and a negative
// offset gives 0.
std::int32_t PlayingBar::BeatAt(std::int64_t frame) const {
    if (beats <= 1) return 0;
    const std::int64_t into = frame - startFrame;
    const auto first = beatStart.begin() + 1;
    const auto last = beatStart.begin() + static_cast<std::ptrdiff_t>(BeatEnds(beats) - 1);
    // The first beat that ends after the frame; a frame outside the bar is its first or last beat.
    const auto end = std::upper_bound(first, last, into);
    return static_cast<std::int32_t>(end - first);
}

PlayingBar PlayingBarOf(const BarPlan& plan, std::int64_t startFrame, std::int64_t beatsBefore) {
    PlayingBar bar;
    bar.number = plan.number;
    bar.tempo = static_cast<std::int32_t>(std::lround(plan.tempo));
    bar.countIn = plan.countIn;
    bar.muted = plan.muted;
    bar.startFrame = startFrame;
    bar.frames = plan.Frames();
    bar.beats = std::clamp(plan.beats, 0, kMaxBarBeats);
    bar.beatsBefore = beatsBefore;
    for (std::size_t b = 0; b < BeatEnds(bar.beats); ++b) {
        // At b == beats this reads the bar's end: 4 beats of 3 clicks take entries 0, 3, 6, 9 and
        // 12.
        bar.beatStart[b] = plan.clickStart[b * static_cast<std::size_t>(plan.subdivisions)];
    }
    return bar;
}

void PracticeChannel::Offer(const PracticeOptions& options) { offers_.Publish(options); }

bool PracticeChannel::Take(PracticeOptions& options) { return offers_.Take(options); }

void PracticeChannel::Publish(const PlayingBar& bar) {
    // Relaxed is enough here, as only this thread writes the count.
    const std::uint64_t n = told_.load(std::memory_order_relaxed);
    BarSlot& slot = bars_[n % kRecentBars];
    slot.number.store(bar.number, std::memory_order_relaxed);
    slot.startFrame.store(bar.startFrame, std::memory_order_relaxed);
    slot.frames.store(bar.frames, std::memory_order_relaxed);
    slot.tempo.store(bar.tempo, std::memory_order_relaxed);
    slot.beats.store(bar.beats, std::memory_order_relaxed);
    slot.beatsBefore.store(bar.beatsBefore, std::memory_order_relaxed);
    for (std::size_t b = 0; b < BeatEnds(bar.beats); ++b) slot.beatStart[b].store(bar.beatStart[b], std::memory_order_relaxed);
    slot.flags.store(static_cast<std::uint8_t>((bar.countIn ? kCountInFlag : 0) | (bar.muted ? kMutedFlag : 0)),
                     std::memory_order_relaxed);
    // Released with the count, so a reader that sees the count sees the bar. A slot is written
    // again only kRecentBars bars later, far longer than a read takes.
    told_.store(n + 1, std::memory_order_release);
}

PlayingBar PracticeChannel::Read(const BarSlot& slot) const {
    PlayingBar bar;
    bar.number = slot.number.load(std::memory_order_relaxed);
    bar.startFrame = slot.startFrame.load(std::memory_order_relaxed);
    bar.frames = slot.frames.load(std::memory_order_relaxed);
    bar.tempo = slot.tempo.load(std::memory_order_relaxed);
    bar.beats = std::clamp(slot.beats.load(std::memory_order_relaxed), 0, kMaxBarBeats);
    bar.beatsBefore = slot.beatsBefore.load(std::memory_order_relaxed);
    for (std::size_t b = 0; b < BeatEnds(bar.beats); ++b) bar.beatStart[b] = slot.beatStart[b].load(std::memory_order_relaxed);
    const std::uint8_t flags = slot.flags.load(std::memory_order_relaxed);
    bar.countIn = (flags & kCountInFlag) != 0;
    bar.muted = (flags & kMutedFlag) != 0;
    return bar;
}

PlayingBar PracticeChannel::Playing() const {
    const std::uint64_t n = told_.load(std::memory_order_acquire);
    return n == 0 ? PlayingBar{} : Read(bars_[(n - 1) % kRecentBars]);
}

// Walks back from the newest bar to the first that starts at or before the frame: with starts 0,
// 1000 and 2000, frame 1500 finds the bar at 1000. A frame past the newest bar's end still gives
// that bar.
std::optional<PlayingBar> PracticeChannel::BarAt(std::int64_t frame) const {
    const std::uint64_t n = told_.load(std::memory_order_acquire);
    std::optional<PlayingBar> oldest;
    for (std::uint64_t back = 1; back <= n && back <= kRecentBars; ++back) {
        const PlayingBar bar = Read(bars_[(n - back) % kRecentBars]);
        if (bar.startFrame <= frame) return bar;
        oldest = bar;
    }
    // Before the first bar told, or older than the ring: the oldest one known.
    return n > kRecentBars ? oldest : std::nullopt;
}

}  // namespace tactivo

#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

#include "base/latest_value.h"
#include "engine/practice_schedule.h"

namespace tactivo {

// What the bar being played is, as the UI thread reads it.
struct PlayingBar {
    std::int64_t number = 0;  // as BarPlan counts them: negative in the count-in
    std::int32_t tempo = 0;   // 0 before the first bar
    bool countIn = false;
    bool muted = false;
    std::int64_t startFrame = 0;  // from the first frame of the track
    std::int64_t frames = 0;
    std::int32_t beats = 0;
    // Beats of the playback before this bar, the count-in's included: bars may differ in meter.
    std::int64_t beatsBefore = 0;
    // Where each beat starts, in frames from the bar's start; beatStart[beats] is its length.
    // A tempo map's beats within a bar may differ.
    std::array<std::int64_t, kMaxBarBeats + 1> beatStart{};

    // The beat (0..beats - 1) that holds frame, counted from the track's first frame.
    std::int32_t BeatAt(std::int64_t frame) const;
};

// The bar as it is told: plan laid out from startFrame, after beatsBefore beats.
PlayingBar PlayingBarOf(const BarPlan& plan, std::int64_t startFrame, std::int64_t beatsBefore);

// Between the UI thread and a playing click track: practice options offered on the UI thread
// reach the schedule at its next bar, and each bar started is told back (see ToldSchedule). One
// writer and one reader each way; neither side ever waits for the other or allocates, so the
// player's thread cannot be held up by the UI.
class PracticeChannel {
public:
    // UI thread. Replaces an offer the schedule has not taken yet.
    void Offer(const PracticeOptions& options);
    // Player's thread: the newest offer into options; false when nothing new was offered.
    bool Take(PracticeOptions& options);

    // Player's thread, at each bar start.
    void Publish(const PlayingBar& bar);
    // UI thread: the bar started last.
    PlayingBar Playing() const;
    // UI thread: of the last few bars started, the one that holds frame (the frame heard now,
    // some way behind the one being made); nothing before the first.
    std::optional<PlayingBar> BarAt(std::int64_t frame) const;

private:
    LatestValue<PracticeOptions> offers_;  // UI thread -> player's thread

    // The last bars told, in a ring: enough for the output's buffers at the shortest bar.
    struct BarSlot {
        std::atomic<std::int64_t> number{0};
        std::atomic<std::int64_t> startFrame{0};
        std::atomic<std::int64_t> frames{0};
        std::atomic<std::int32_t> tempo{0};
        std::atomic<std::int32_t> beats{0};
        std::atomic<std::int64_t> beatsBefore{0};
        std::array<std::atomic<std::int64_t>, kMaxBarBeats + 1> beatStart{};
        std::atomic<std::uint8_t> flags{0};
    };
    static constexpr std::size_t kRecentBars = 8;
    PlayingBar Read(const BarSlot& slot) const;
    std::array<BarSlot, kRecentBars> bars_{};
    std::atomic<std::uint64_t> told_{0};  // bars published so far
};

}  // namespace tactivo

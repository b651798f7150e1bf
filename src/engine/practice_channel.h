#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "engine/practice_schedule.h"

namespace tactivo {

// What the bar being played is, as the UI thread reads it.
struct PlayingBar {
    std::int64_t number = 0;  // as BarPlan counts them: negative in the count-in
    std::int32_t tempo = 0;   // 0 before the first bar
    bool countIn = false;
    bool muted = false;
};

// Between the UI thread and a playing click track: practice options offered on the UI thread
// reach the schedule at its next bar, and the schedule tells which bar it has started. One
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
    // UI thread.
    PlayingBar Playing() const;

private:
    // Three slots: the writer fills its own, then swaps it with the shared middle one, marked
    // fresh; the reader swaps its own with a fresh middle. No slot is ever read while written.
    static constexpr std::uint8_t kFresh = 4;
    static constexpr std::uint8_t kSlotMask = 3;
    std::array<PracticeOptions, 3> slots_{};
    std::atomic<std::uint8_t> middle_{1};
    std::uint8_t writerSlot_ = 0;  // UI thread only
    std::uint8_t readerSlot_ = 2;  // player's thread only

    std::atomic<std::int64_t> barNumber_{0};
    std::atomic<std::int32_t> barTempo_{0};
    std::atomic<std::uint8_t> barFlags_{0};
};

}  // namespace tactivo

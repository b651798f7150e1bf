#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/bar_plan.h"

namespace tactivo {

// When a setlist goes on from one entry to the next by itself.
enum class EntryAdvance : std::uint8_t {
    kKey,   // never: it waits for the key (a map that has ended waits in silence)
    kBars,  // after a number of bars
    kEnd,   // at the end of a map
};

// A schedule that can start again from its first bar without allocating, so that a setlist
// can go back to an entry while playing.
class RestartableSchedule : public BarSchedule {
public:
    virtual void Restart() = 0;
};

// One entry of a playing setlist.
struct SetlistPart {
    std::unique_ptr<RestartableSchedule> schedule;  // null: its preset or map has gone; skipped
    EntryAdvance advance = EntryAdvance::kKey;
    std::int32_t advanceBars = 0;  // with kBars
};

// Plays the entries of a setlist one after another, bar by bar. A step asked for from any
// thread (the next or the previous entry) takes effect at the next bar start, so no bar is
// cut; entries without a schedule are passed over. The setlist ends after its last entry
// ends by itself.
//
// Built on the UI thread; NextBar then runs on the player's thread alone. Step and PartAt may
// be called from any thread.
class SetlistSchedule final : public BarSchedule {
public:
    SetlistSchedule(std::vector<SetlistPart> parts, std::size_t first);

    bool NextBar(BarPlan& bar) override;

    // Moves by entries (+1 the next, -1 the previous) at the next bar start; steps add up
    // until then. Past either end it stops at the last or first entry that plays.
    void Step(int by) { pendingStep_.fetch_add(by, std::memory_order_relaxed); }
    // The entry that the bar holding frame (counted from the first frame handed out) belongs to.
    std::size_t PartAt(std::int64_t frame) const;
    std::size_t PartCount() const { return parts_.size(); }

private:
    static constexpr std::size_t kLogSize = 256;

    // The first entry with a schedule from index on in direction (+1 or -1); false if none.
    bool Find(std::size_t& index, int direction) const;
    void Enter(std::size_t index);
    bool TakeStep();
    bool NextOfPart(BarPlan& bar);

    std::vector<SetlistPart> parts_;
    std::size_t current_ = 0;
    bool playing_ = false;      // false once nothing is left to play
    bool waiting_ = false;      // the current map has ended and waits for the key
    bool advanceNow_ = false;   // its bars are played: the next bar is the next entry's
    std::int64_t barsInPart_ = 0;
    BarPlan lastBar_;           // repeated muted while waiting
    std::int64_t framesOut_ = 0;
    std::atomic<int> pendingStep_{0};

    // Where each entry started, for PartAt: written here, read on any thread.
    std::array<std::atomic<std::int64_t>, kLogSize> logFrame_{};
    std::array<std::atomic<std::uint32_t>, kLogSize> logPart_{};
    std::atomic<std::uint32_t> logCount_{0};
};

}  // namespace tactivo

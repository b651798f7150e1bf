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

// What the player of a setlist and its listeners share: the steps asked for and where each
// entry started. Held by the schedule and by whoever steps or shows it; any thread.
class SetlistSteps {
public:
    // Moves by entries (+1 the next, -1 the previous) at the next bar start; steps add up
    // until then. Past either end it stops at the last or first entry that plays.
    void Step(int by) { pending_.fetch_add(by, std::memory_order_relaxed); }
    // The entry that the bar holding frame (counted from the first frame played) belongs to;
    // first before anything has played.
    std::size_t PartAt(std::int64_t frame) const;
    // The entry that plays last of all so far.
    std::size_t LatestPart() const;

private:
    friend class SetlistSchedule;
    static constexpr std::size_t kLogSize = 256;

    int TakeSteps() { return pending_.exchange(0, std::memory_order_relaxed); }
    void Started(std::size_t part, std::int64_t frame);

    std::atomic<int> pending_{0};
    std::array<std::atomic<std::int64_t>, kLogSize> frames_{};
    std::array<std::atomic<std::uint32_t>, kLogSize> parts_{};
    std::atomic<std::uint32_t> count_{0};
};

// Plays the entries of a setlist one after another, bar by bar. A step (through its
// SetlistSteps) takes effect at the next bar start, so no bar is cut; entries without a
// schedule are passed over. The setlist ends after its last entry ends by itself.
//
// Built on the UI thread; NextBar then runs on the player's thread alone.
class SetlistSchedule final : public BarSchedule {
public:
    SetlistSchedule(std::vector<SetlistPart> parts, std::size_t first,
                    std::shared_ptr<SetlistSteps> steps = std::make_shared<SetlistSteps>());

    bool NextBar(BarPlan& bar) override;

    SetlistSteps& Steps() { return *steps_; }
    const std::shared_ptr<SetlistSteps>& SharedSteps() const { return steps_; }
    std::size_t PartCount() const { return parts_.size(); }

private:
    // The first entry with a schedule from index on in direction (+1 or -1); false if none.
    bool Find(std::size_t& index, int direction) const;
    void Enter(std::size_t index);
    bool TakeStep();
    bool NextOfPart(BarPlan& bar);

    std::vector<SetlistPart> parts_;
    std::shared_ptr<SetlistSteps> steps_;
    std::size_t current_ = 0;
    bool playing_ = false;      // false once nothing is left to play
    bool waiting_ = false;      // the current map has ended and waits for the key
    bool advanceNow_ = false;   // its bars are played: the next bar is the next entry's
    std::int64_t barsInPart_ = 0;
    BarPlan lastBar_;           // repeated muted while waiting
    std::int64_t framesOut_ = 0;
};

}  // namespace tactivo

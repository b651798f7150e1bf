#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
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

// What the player of a setlist and its listeners share: the bars played, for a display to find
// the bar it hears and a key to find where the next bar starts. Held by the schedule and by
// whoever follows the setlist; any thread.
class SetlistSteps {
public:
    // A bar as played: where it starts (in frames from the first one played) and what it is.
    struct PlayedBar {
        std::int64_t start = 0;
        std::int64_t frames = 0;
        std::size_t part = 0;
        std::int64_t number = 0;
        double tempo = 0.0;
        bool muted = false;
    };
    // The last bar played that starts at or before frame; the first bar for an earlier frame,
    // nothing before any bar has played. Bars played long before (hundreds of bars) are gone.
    std::optional<PlayedBar> BarAt(std::int64_t frame) const;

    // Where the setlist ended by itself, in frames; nothing while it plays on.
    std::optional<std::int64_t> EndFrame() const {
        const std::int64_t end = end_.load(std::memory_order_acquire);
        return end < 0 ? std::nullopt : std::optional(end);
    }

private:
    friend class SetlistSchedule;
    static constexpr std::size_t kLogSize = 1024;

    void Played(const PlayedBar& bar);

    std::array<std::atomic<std::int64_t>, kLogSize> starts_{};
    std::array<std::atomic<std::int64_t>, kLogSize> frames_{};
    std::array<std::atomic<std::int64_t>, kLogSize> numbers_{};
    std::array<std::atomic<double>, kLogSize> tempi_{};
    std::array<std::atomic<std::uint32_t>, kLogSize> parts_{};  // the part, and the top bit for muted
    std::atomic<std::uint32_t> count_{0};
    std::atomic<std::int64_t> end_{-1};
};

// Plays the entries of a setlist one after another, bar by bar, from a first one; entries
// without a schedule are passed over. The setlist ends after its last entry ends by itself.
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
    // The first entry with a schedule from index on; false if none.
    bool Find(std::size_t& index) const;
    void Enter(std::size_t index);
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

/*
 * Strings the bars of several parts into one schedule and logs each bar in a ring that other
 * threads can read without a lock. NextBar takes a bar from NextOfPart, which changes parts or
 * repeats the last bar in silence, then logs it at the running frame total.
 */
#include "engine/setlist_schedule.h"

#include <algorithm>

namespace tactivo {

namespace {
constexpr std::uint32_t kMutedBit = 0x80000000u;
}  // namespace

void SetlistSteps::Played(const PlayedBar& bar) {
    const std::uint32_t n = count_.load(std::memory_order_relaxed);
    const std::size_t slot = n % kLogSize;
    starts_[slot].store(bar.start, std::memory_order_relaxed);
    frames_[slot].store(bar.frames, std::memory_order_relaxed);
    numbers_[slot].store(bar.number, std::memory_order_relaxed);
    tempi_[slot].store(bar.tempo, std::memory_order_relaxed);
    parts_[slot].store(static_cast<std::uint32_t>(bar.part) | (bar.muted ? kMutedBit : 0u), std::memory_order_relaxed);
    // Stored last, with release: a reader that acquires this count also sees the slot's values
    // written above.
    count_.store(n + 1, std::memory_order_release);
}

std::optional<SetlistSteps::PlayedBar> SetlistSteps::BarAt(std::int64_t frame) const {
    const std::uint32_t count = count_.load(std::memory_order_acquire);
    if (count == 0) return std::nullopt;
    // After 1030 bars the oldest one still held is number 6, counted from 0.
    const std::uint32_t oldest = count > kLogSize ? count - kLogSize : 0;
    std::uint32_t found = oldest;
    for (std::uint32_t n = count; n > oldest; --n) {
        if (starts_[(n - 1) % kLogSize].load(std::memory_order_relaxed) <= frame) {
            found = n - 1;
            break;
        }
    }
    const std::size_t slot = found % kLogSize;
    const std::uint32_t part = parts_[slot].load(std::memory_order_relaxed);
    return PlayedBar{starts_[slot].load(std::memory_order_relaxed), frames_[slot].load(std::memory_order_relaxed),
                     part & ~kMutedBit,
                     numbers_[slot].load(std::memory_order_relaxed), tempi_[slot].load(std::memory_order_relaxed),
                     (part & kMutedBit) != 0};
}

SetlistSchedule::SetlistSchedule(std::vector<SetlistPart> parts, std::size_t first,
                                 std::shared_ptr<SetlistSteps> steps)
    : parts_(std::move(parts)), steps_(std::move(steps)) {
    std::size_t index = std::min(first, parts_.empty() ? 0 : parts_.size() - 1);
    // The steps may come from the caller, so an end they already hold is reset to the value
    // EndFrame reads as still playing.
    steps_->end_.store(-1, std::memory_order_relaxed);
    playing_ = Find(index);
    if (playing_) Enter(index);
}

bool SetlistSchedule::Find(std::size_t& index) const {
    for (std::size_t i = index; i < parts_.size(); ++i) {
        if (parts_[i].schedule) {
            index = i;
            return true;
        }
    }
    return false;
}

void SetlistSchedule::Enter(std::size_t index) {
    current_ = index;
    parts_[index].schedule->Restart();
    barsInPart_ = 0;
    waiting_ = false;
    advanceNow_ = false;
}

bool SetlistSchedule::NextOfPart(BarPlan& bar) {
    for (;;) {
        if (advanceNow_) {
            std::size_t next = current_ + 1;
            if (!Find(next)) return false;
            Enter(next);
        }
        if (waiting_) {
            // NextBar stores each silent bar as lastBar_ in turn, so after bar 8 the numbers run
            // on as 9, 10 and so forth.
            bar = lastBar_;
            bar.number = lastBar_.number + 1;
            bar.muted = true;
            bar.countIn = false;
            return true;
        }
        const SetlistPart& part = parts_[current_];
        if (part.schedule->NextBar(bar)) return true;
        // The map has ended.
        if (part.advance == EntryAdvance::kKey) {
            if (barsInPart_ == 0) return false;  // a map without bars: nothing to wait in
            waiting_ = true;
        } else {
            advanceNow_ = true;
        }
    }
}

bool SetlistSchedule::NextBar(BarPlan& bar) {
    if (!playing_) return false;
    if (!NextOfPart(bar)) {
        playing_ = false;
        // The total of all bars handed out is the frame just after the last one.
        steps_->end_.store(framesOut_, std::memory_order_release);
        return false;
    }
    // Silent waiting bars are not counted as bars of the part.
    if (!waiting_) {
        ++barsInPart_;
        const SetlistPart& part = parts_[current_];
        // Only sets the flag: this bar still plays, and the following call enters the next part. A
        // map that ends before its advanceBars goes on through NextOfPart.
        if (part.advance == EntryAdvance::kBars && barsInPart_ >= part.advanceBars) advanceNow_ = true;
    }
    lastBar_ = bar;
    // Logged before its frames are added, so the bar's start is the total of those before it.
    steps_->Played({framesOut_, bar.Frames(), current_, bar.number, bar.tempo, bar.muted});
    framesOut_ += bar.Frames();
    return true;
}

}  // namespace tactivo

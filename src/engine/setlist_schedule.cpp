#include "engine/setlist_schedule.h"

#include <algorithm>

namespace tactivo {

void SetlistSteps::Started(std::size_t part, std::int64_t frame) {
    const std::uint32_t n = count_.load(std::memory_order_relaxed);
    frames_[n % kLogSize].store(frame, std::memory_order_relaxed);
    parts_[n % kLogSize].store(static_cast<std::uint32_t>(part), std::memory_order_relaxed);
    count_.store(n + 1, std::memory_order_release);
}

std::size_t SetlistSteps::PartAt(std::int64_t frame) const {
    const std::uint32_t count = count_.load(std::memory_order_acquire);
    const std::uint32_t oldest = count > kLogSize ? count - kLogSize : 0;
    for (std::uint32_t n = count; n > oldest; --n) {
        const std::size_t slot = (n - 1) % kLogSize;
        if (frames_[slot].load(std::memory_order_relaxed) <= frame) return parts_[slot].load(std::memory_order_relaxed);
    }
    return count > 0 ? parts_[oldest % kLogSize].load(std::memory_order_relaxed) : 0;
}

std::size_t SetlistSteps::LatestPart() const {
    const std::uint32_t count = count_.load(std::memory_order_acquire);
    return count > 0 ? parts_[(count - 1) % kLogSize].load(std::memory_order_relaxed) : 0;
}

SetlistSchedule::SetlistSchedule(std::vector<SetlistPart> parts, std::size_t first,
                                 std::shared_ptr<SetlistSteps> steps)
    : parts_(std::move(parts)), steps_(std::move(steps)) {
    std::size_t index = std::min(first, parts_.empty() ? 0 : parts_.size() - 1);
    playing_ = Find(index, +1);
    if (playing_) Enter(index);
}

bool SetlistSchedule::Find(std::size_t& index, int direction) const {
    for (std::size_t i = index; i < parts_.size(); i += static_cast<std::size_t>(direction)) {
        if (parts_[i].schedule) {
            index = i;
            return true;
        }
        if (direction < 0 && i == 0) break;
    }
    return false;
}

void SetlistSchedule::Enter(std::size_t index) {
    current_ = index;
    parts_[index].schedule->Restart();
    barsInPart_ = 0;
    waiting_ = false;
    advanceNow_ = false;
    steps_->Started(index, framesOut_);
}

// A step asked for: to the entry it lands on, or the nearest before it that plays (which may
// be the current one: then nothing changes).
bool SetlistSchedule::TakeStep() {
    const int step = steps_->TakeSteps();
    if (step == 0) return false;
    const auto last = static_cast<std::int64_t>(parts_.size()) - 1;
    const auto desired = static_cast<std::size_t>(
        std::clamp(static_cast<std::int64_t>(current_) + step, std::int64_t{0}, last));
    if (desired == current_) return false;
    const int direction = step > 0 ? +1 : -1;
    std::size_t target = desired;
    if (!Find(target, direction)) {
        target = desired;
        Find(target, -direction);  // reaches the current entry at the latest
    }
    if (target == current_) return false;
    Enter(target);
    return true;
}

bool SetlistSchedule::NextOfPart(BarPlan& bar) {
    for (;;) {
        if (advanceNow_) {
            std::size_t next = current_ + 1;
            if (!Find(next, +1)) return false;
            Enter(next);
        }
        if (waiting_) {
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
    TakeStep();
    if (!NextOfPart(bar)) {
        playing_ = false;
        return false;
    }
    if (!waiting_) {
        ++barsInPart_;
        const SetlistPart& part = parts_[current_];
        if (part.advance == EntryAdvance::kBars && barsInPart_ >= part.advanceBars) advanceNow_ = true;
    }
    lastBar_ = bar;
    framesOut_ += bar.Frames();
    return true;
}

}  // namespace tactivo

/*
 * Walks a schedule bar by bar, adding up bar lengths in barStart_, and answers beat queries for
 * the bar where Seek stopped.
 */
#include "engine/bar_timeline.h"

namespace tactivo {

BarTimeline::BarTimeline(std::unique_ptr<BarSchedule> schedule) : schedule_(std::move(schedule)) {
    // A bar without frames ends the timeline, since Seek could otherwise loop without advancing.
    valid_ = schedule_ && schedule_->NextBar(bar_) && bar_.Frames() > 0;
}

bool BarTimeline::Seek(std::int64_t frame) {
    while (valid_ && frame >= barStart_ + bar_.Frames()) {
        barStart_ += bar_.Frames();
        valid_ = schedule_->NextBar(bar_) && bar_.Frames() > 0;
    }
    return valid_;
}

std::int32_t BarTimeline::BeatAt(std::int64_t frame) const {
    std::int32_t beat = 0;
    while (beat + 1 < bar_.beats && BeatStart(beat + 1) <= frame) ++beat;
    return beat;
}

std::int64_t BarTimeline::BeatStart(std::int32_t beat) const {
    return barStart_ + bar_.clickStart[static_cast<std::size_t>(beat * bar_.subdivisions)];
}

}  // namespace tactivo

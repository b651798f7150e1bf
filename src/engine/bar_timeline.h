#pragma once

#include <cstdint>
#include <memory>

#include "engine/bar_plan.h"

namespace tactivo {

// Follows a schedule's bars along the frames of a playback, for a display that wants to know
// which bar and beat are heard at a given frame. Moves forward only: a frame before the current
// bar is answered with that bar.
class BarTimeline {
public:
    explicit BarTimeline(std::unique_ptr<BarSchedule> schedule);

    // False once the frame lies past the end of a finite schedule (or the bars have no frames).
    bool Seek(std::int64_t frame);

    const BarPlan& Bar() const { return bar_; }
    std::int64_t BarStart() const { return barStart_; }
    // The beat of the current bar that holds frame (0..beats - 1).
    std::int32_t BeatAt(std::int64_t frame) const;
    // The first frame of beat `beat` of the current bar; beat == beats is the next bar's start.
    std::int64_t BeatStart(std::int32_t beat) const;

private:
    std::unique_ptr<BarSchedule> schedule_;
    BarPlan bar_;
    std::int64_t barStart_ = 0;
    bool valid_ = false;
};

}  // namespace tactivo

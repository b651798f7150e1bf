#pragma once

#include "engine/practice_schedule.h"
#include "engine/setlist_schedule.h"

namespace tactivo {

// A preset as a setlist entry: the click track of its tempo, measure and subdivision with its
// practice bars, started afresh (count-in and all) by copying the schedule as it was made, which
// allocates nothing.
class PresetPart final : public RestartableSchedule {
public:
    PresetPart(const ScheduleRhythm& rhythm, const PracticeOptions& options)
        : first_(rhythm, options), playing_(first_) {}

    bool NextBar(BarPlan& bar) override { return playing_.NextBar(bar); }
    void Restart() override { playing_ = first_; }

private:
    PracticeSchedule first_;
    PracticeSchedule playing_;
};

}  // namespace tactivo

#pragma once

#include "engine/practice_schedule.h"
#include "engine/setlist_schedule.h"

namespace tactivo {

// A preset's rhythm as a setlist entry: the plain click track of its tempo, measure and
// subdivision, started afresh by copying the schedule as it was made (no allocation).
class PresetPart final : public RestartableSchedule {
public:
    explicit PresetPart(const ScheduleRhythm& rhythm, bool exactTempo)
        : first_(rhythm, Options(exactTempo)), playing_(first_) {}

    bool NextBar(BarPlan& bar) override { return playing_.NextBar(bar); }
    void Restart() override { playing_ = first_; }

private:
    static PracticeOptions Options(bool exactTempo) {
        PracticeOptions options;
        options.exactTempo = exactTempo;
        return options;
    }

    PracticeSchedule first_;
    PracticeSchedule playing_;
};

}  // namespace tactivo

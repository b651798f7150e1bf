#pragma once

#include <cstdint>

#include "engine/bar_plan.h"

namespace tactivo {

// Bars at a tempo and meter another program gives (an outside timebase master): `beats` beats
// of `subdivisions` clicks, the first accented, on the exact grid of a tempo that need not be a
// whole number, numbered from firstBar. Endless. A beat is the note beatUnit names (4 a quarter,
// 8 an eighth), and bpm counts those notes a minute, as such a master tells its tempo.
class SteadySchedule final : public BarSchedule {
public:
    SteadySchedule(std::int32_t sampleRate, double bpm, std::int32_t beats, std::int32_t beatUnit,
                   std::int32_t subdivisions, std::int64_t firstBar);

    bool NextBar(BarPlan& bar) override;

    // Frames from the schedule's start to its click j: round(j * rate * 60 / (bpm * subdivisions)).
    std::int64_t ClickFrame(std::int64_t j) const;

private:
    std::int32_t sampleRate_;
    double bpm_;
    std::int32_t beats_;
    std::int32_t beatUnit_;
    std::int32_t subdivisions_;
    std::int64_t nextBar_;
    std::int64_t nextClick_ = 0;
};

}  // namespace tactivo

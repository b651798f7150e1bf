#pragma once

#include <cstdint>

#include "engine/bar_plan.h"
#include "engine/setlist_schedule.h"
#include "engine/tempo_map.h"

namespace tactivo {

// Plays a tempo map bar by bar on exact time: every beat and every subdivision click starts at
// the exact time of the music before it, rounded to the nearest frame (halves up), so the
// error never builds up however long the map. A count-in, when asked for, plays first at the
// first entry's meter and starting tempo.
//
// Built on the UI thread (it copies the map); NextBar then runs on the player's thread alone.
class TempoMapSchedule final : public RestartableSchedule {
public:
    // Plays entries first.. of map; subdivisions clicks a beat (1..kMaxBarSubdivisions).
    TempoMapSchedule(const TempoMap& map, std::int32_t rateHz, std::int32_t subdivisions,
                     std::size_t first = 0, std::int32_t countInBars = 0);

    bool NextBar(BarPlan& bar) override;
    // From the first entry again, count-in included.
    void Restart() override;

private:
    void LayOut(const TempoMapEntry& entry, std::int64_t firstBeat, bool steadyAtFirstTempo,
                BarPlan& bar);
    std::int64_t FrameAt(long double seconds) const;

    TempoMap map_;
    std::int32_t rateHz_;
    std::int32_t subdivisions_;
    std::size_t first_;
    std::size_t entry_;
    std::int64_t barInEntry_ = 0;
    std::int32_t countInBars_;
    std::int32_t countInLeft_;
    std::int64_t number_;
    long double seconds_ = 0.0L;  // where the next bar starts, exactly
    std::int64_t startFrame_ = 0;  // the same, rounded
};

}  // namespace tactivo

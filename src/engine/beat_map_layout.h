#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "audio/beat_map.h"
#include "engine/bar_plan.h"

namespace tactivo {

// The most beats a beat map's table holds (hours of music): past it the last bar repeats.
inline constexpr std::int64_t kMaxBeatMapBeats = std::int64_t{1} << 16;

// From bar fromBar on (counted after any count-in) every bar has the same meter and tempo and
// its beats lie on one exact grid: beat n from that bar's first frame starts at
// round(n * beatFramesNum / beatFramesDen), halves rounded up.
struct SteadyBeats {
    std::int64_t fromBar = 0;
    std::int64_t beatFramesNum = 0;
    std::int64_t beatFramesDen = 1;
};

// The beat map of the bars a schedule yields, the count-in left out (the first bar after it
// starts at frame 0): up to the schedule's end, or up to the bar from which it is steady, or
// kMaxBeatMapBeats. Reads the schedule to its end: hand it a fresh one. A bar's tempo counts
// quarter notes, so the map's bpm counts its beats: tempo x beatUnit / 4.
std::shared_ptr<const BeatMap> LayBeatMap(BarSchedule& bars, std::optional<SteadyBeats> steady);

}  // namespace tactivo

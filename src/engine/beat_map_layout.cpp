/*
 * Copies a schedule's bars into a beat map, keeping only where beats start, and stops early once
 * the first steady bar is in, leaving the map to continue from it.
 */
#include "engine/beat_map_layout.h"

#include <array>
#include <span>

namespace tactivo {

namespace {

constexpr double kQuarterNote = 4.0;

}  // namespace

std::shared_ptr<const BeatMap> LayBeatMap(BarSchedule& bars, std::optional<SteadyBeats> steady) {
    auto map = std::make_shared<BeatMap>();
    BarPlan bar;
    std::array<std::int64_t, kMaxBarBeats> beatStarts{};
    while (static_cast<std::int64_t>(map->BeatCount()) < kMaxBeatMapBeats && bars.NextBar(bar)) {
        if (bar.countIn) continue;
        for (std::int32_t b = 0; b < bar.beats; ++b) {
            // A beat starts at its first click: with 4 subdivisions, beat 2 reads clickStart[8].
            beatStarts[static_cast<std::size_t>(b)] = bar.clickStart[static_cast<std::size_t>(b * bar.subdivisions)];
        }
        // A tempo of 120 with beatUnit 8 gives 240 beats a minute.
        const double bpm = bar.tempo * bar.beatUnit / kQuarterNote;
        if (!map->AppendBar(std::span(beatStarts.data(), static_cast<std::size_t>(bar.beats)), bar.Frames(),
                            bar.beatUnit, bpm)) {
            break;
        }
        // Bar fromBar itself must be laid first: for fromBar 2, this holds at three bars.
        if (steady && static_cast<std::int64_t>(map->BarCount()) > steady->fromBar) {
            map->ContinueSteadily(static_cast<std::size_t>(steady->fromBar), steady->beatFramesNum,
                                  steady->beatFramesDen);
            break;
        }
    }
    return map;
}

}  // namespace tactivo

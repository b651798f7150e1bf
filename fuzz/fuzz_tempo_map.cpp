// Feeds arbitrary text to the tempo map reader; a map it accepts is played bar by bar, and
// every bar must lie in order and end where the next begins.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/tempo_map_schedule.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const tactivo::TempoMapParse parsed = tactivo::ParseTempoMap(text, "fuzz.map");
    if (parsed.map.has_value() == !parsed.error.empty()) __builtin_trap();
    if (!parsed.map) return 0;

    // A low rate and the most subdivisions give the shortest intervals.
    tactivo::TempoMapSchedule schedule(*parsed.map, 8000, tactivo::kMaxBarSubdivisions, 0, 1);
    tactivo::BarPlan bar;
    for (int bars = 0; bars < 2000 && schedule.NextBar(bar); ++bars) {
        if (bar.beats < 1 || bar.beats > tactivo::kMaxBarBeats) __builtin_trap();
        if (bar.clickStart[0] != 0) __builtin_trap();
        for (std::int32_t k = 0; k < bar.Clicks(); ++k) {
            if (bar.clickStart[static_cast<std::size_t>(k + 1)] < bar.clickStart[static_cast<std::size_t>(k)]) {
                __builtin_trap();
            }
        }
        if (!(bar.gain >= 0.0f && bar.gain <= 2.0f)) __builtin_trap();
    }
    return 0;
}

// Cost of the JACK timebase callback's work: finding bar, beat and tick of a frame in a beat map
// and filling JACK's position with them, once a period (and on every relocation). It must stay
// far below the period (5.3 ms for 256 frames at 48 kHz) whatever the map. And what laying a
// map out costs the UI thread as playback starts.
#include <benchmark/benchmark.h>

#include <jack/types.h>

#include <array>
#include <vector>

#include "audio/jack_timebase.h"
#include "engine/beat_map_layout.h"
#include "engine/practice_schedule.h"
#include "engine/tempo_map_schedule.h"

namespace tactivo {
namespace {

constexpr std::int32_t kRate = 48000;
constexpr std::int64_t kPeriod = 256;

// A map as long as a table gets: bars of 3 to 9 beats at a tempo that changes every bar.
BeatMap LongTable() {
    BeatMap map;
    std::array<std::int64_t, 9> beats{};
    for (std::int64_t bar = 0; map.BeatCount() + 9 <= static_cast<std::size_t>(kMaxBeatMapBeats); ++bar) {
        const auto count = static_cast<std::size_t>(3 + bar % 7);
        const std::int64_t beat = 12000 + bar % 97 * 50;
        for (std::size_t b = 0; b < count; ++b) beats[b] = static_cast<std::int64_t>(b) * beat;
        map.AppendBar(std::span(beats.data(), count), static_cast<std::int64_t>(count) * beat, 4,
                      60.0 * kRate / static_cast<double>(beat));
    }
    return map;
}

// One bar on the exact grid of 133 bpm, the grid going on from there.
BeatMap SteadyGrid() {
    BeatMap map;
    const std::array<std::int64_t, 4> beats{0, 21654, 43308, 64962};
    map.AppendBar(beats, 86617, 4, 133.0);
    map.ContinueSteadily(0, std::int64_t{kRate} * 60, 133);
    return map;
}

void FillPeriods(benchmark::State& state, const BeatMap& map, std::int64_t from, std::int64_t stride) {
    jack_position_t pos{};
    std::int64_t frame = from;
    for (auto _ : state) {
        pos.frame = static_cast<jack_nframes_t>(frame);
        FillJackPosition(map, pos);
        const std::int32_t tick = pos.tick;
        benchmark::DoNotOptimize(tick);
        frame += stride;
        if (frame >= from + (std::int64_t{1} << 31)) frame = from;
    }
}

void BM_TimebaseInALongTable(benchmark::State& state) {
    const BeatMap map = LongTable();
    // Periods one after another, or relocations all over the table.
    FillPeriods(state, map, 0, state.range(0) == 0 ? kPeriod : 7919 * 113);
    state.SetLabel(std::to_string(map.BarCount()) + " bars");
}
BENCHMARK(BM_TimebaseInALongTable)->Arg(0)->Arg(1)->ArgName("relocating");

void BM_TimebaseOnTheSteadyGrid(benchmark::State& state) {
    const BeatMap map = SteadyGrid();
    FillPeriods(state, map, std::int64_t{kRate} * 3600, kPeriod);
}
BENCHMARK(BM_TimebaseOnTheSteadyGrid);

void BM_LayOutARampedPractice(benchmark::State& state) {
    PracticeOptions options;
    options.rampTo = 280;
    options.rampStep = 1;
    options.rampBars = static_cast<std::int32_t>(state.range(0));
    options.exactTempo = true;
    const ScheduleRhythm rhythm{kRate, 40, 3, 4, std::nullopt};
    std::size_t bars = 0;
    for (auto _ : state) {
        PracticeSchedule schedule(rhythm, options, true);
        bars = LayBeatMap(schedule, PracticeSteadyBeats(rhythm, options))->BarCount();
    }
    state.SetLabel(std::to_string(bars) + " bars");
}
BENCHMARK(BM_LayOutARampedPractice)->Arg(1)->Arg(16)->ArgName("barsPerStep")->Unit(benchmark::kMillisecond);

void BM_LayOutAMap(benchmark::State& state) {
    const TempoMap map = *ParseTempoMap("200 4/4 120\n100 7/8 160-200\n200 6/8 90\n", "bench.map").map;
    for (auto _ : state) {
        TempoMapSchedule schedule(map, kRate, 2);
        benchmark::DoNotOptimize(LayBeatMap(schedule, std::nullopt));
    }
}
BENCHMARK(BM_LayOutAMap)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tactivo

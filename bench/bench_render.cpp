// What rendering costs without the disk: one hour at 120 bpm, measure "4", with the default
// sounds (mono, 44100 Hz), through the playback chain and tactivo-cli render's own loop into
// blocks of about a mebibyte. The plain hour and the practice hour (tempo trainer, a pattern,
// swing and a 5-voice polyrhythm) run in the same program, so their times compare directly.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "audio/playback_chain.h"
#include "cli/render_loop.h"
#include "engine/click_track_source.h"
#include "engine/levelled_sound.h"
#include "engine/practice_schedule.h"
#include "engine/rhythm_state.h"

namespace tactivo {
namespace {

constexpr std::uint64_t kSeconds = 3600;

SourceRef DefaultSound(const char* name) {
    const std::string path = std::string(TACTIVO_SOURCE_DIR) + "/data/metronome/" + name;
    return OpenLevelledSound(std::u16string(path.begin(), path.end()), 0);
}

// Takes each block and keeps nothing.
class DiscardSink : public cli::PcmSink {
public:
    bool Write(const std::int16_t* samples, std::size_t) override {
        benchmark::DoNotOptimize(samples);
        benchmark::ClobberMemory();
        return true;
    }
};

void RenderOneHour(benchmark::State& state, std::int32_t subdivisions, const std::optional<PracticeOptions>& practice) {
    RhythmState rhythm;
    rhythm.accentSound = DefaultSound("accent.wav");
    rhythm.beatSound = DefaultSound("beat.wav");
    rhythm.clickSound = DefaultSound("click.wav");
    if (!rhythm.beatSound->IsUsable()) {
        state.SkipWithError("the default sounds did not open");
        return;
    }
    rhythm.tempo = 120;
    rhythm.measureIndex = 3;
    rhythm.subdivisions = subdivisions;
    rhythm.UpdateFrameCounts();

    std::uint64_t frames = 0;
    for (auto _ : state) {
        SourceRef track = practice ? MakeSource<LClickTrackSource>(
                                         rhythm,
                                         std::make_unique<PracticeSchedule>(
                                             ScheduleRhythm{rhythm.beatSound->SampleRate(), rhythm.tempo,
                                                            rhythm.measureIndex, rhythm.subdivisions, {}},
                                             *practice),
                                         DefaultSound("click.wav"))
                                   : MakeSource<LClickTrackSource>(rhythm);
        const SourceRef output = PlaybackChain(track);
        const std::uint64_t total = kSeconds * static_cast<std::uint64_t>(output->SampleRate());
        DiscardSink sink;
        if (cli::RenderPcm(*output, total, sink) != cli::RenderEnd::kDone) state.SkipWithError("render stopped");
        frames += total;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(frames));
    state.SetLabel("items = frames; one iteration = one hour of audio");
}

void BM_RenderOneHourInMemory(benchmark::State& state) { RenderOneHour(state, 1, std::nullopt); }
BENCHMARK(BM_RenderOneHourInMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

// The plain hour in eighths, the grid the practice hour swings.
void BM_RenderOneHourEighths(benchmark::State& state) { RenderOneHour(state, 2, std::nullopt); }
BENCHMARK(BM_RenderOneHourEighths)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RenderOneHourOfPracticeBars(benchmark::State& state) {
    PracticeOptions practice;
    practice.rampTo = 180;
    practice.rampStep = 5;
    practice.rampBars = 4;
    practice.patternBeats = 4;
    practice.pattern = {BeatMark::kAccent, BeatMark::kBeat, BeatMark::kSilent, BeatMark::kBeat};
    practice.swingPercent = 66;
    practice.polyClicks = 5;
    RenderOneHour(state, 2, practice);
}
BENCHMARK(BM_RenderOneHourOfPracticeBars)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tactivo

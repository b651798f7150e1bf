// What rendering costs without the disk: one hour at 120 bpm, measure "4", no subdivision,
// with the default sounds (mono, 44100 Hz), through the playback chain and the 16-bit
// conversion into a block of about a mebibyte, as tactivo-cli render does before each write.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/output_levels.h"
#include "audio/playback_chain.h"
#include "engine/click_track_source.h"
#include "engine/levelled_sound.h"
#include "engine/rhythm_state.h"

namespace tactivo {
namespace {

constexpr std::uint64_t kSeconds = 3600;

SourceRef DefaultSound(const char* name) {
    const std::string path = std::string(TACTIVO_SOURCE_DIR) + "/data/metronome/" + name;
    return OpenLevelledSound(std::u16string(path.begin(), path.end()), 0);
}

void BM_RenderOneHourInMemory(benchmark::State& state) {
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
    rhythm.subdivisions = 1;
    rhythm.UpdateFrameCounts();

    std::uint64_t frames = 0;
    for (auto _ : state) {
        const SourceRef output = PlaybackChain(MakeSource<LClickTrackSource>(rhythm));
        const int channels = output->Channels();
        const std::uint64_t total = kSeconds * static_cast<std::uint64_t>(output->SampleRate());
        const std::size_t readSamples = static_cast<std::size_t>(kMaxReadFrames) * channels;
        std::vector<Sample> samples(readSamples);
        std::vector<std::int16_t> block(readSamples * std::max<std::size_t>(1, (1u << 20) / (readSamples * 2)));
        std::size_t filled = 0;
        for (std::uint64_t done = 0; done < total;) {
            const auto n = static_cast<std::int32_t>(std::min<std::uint64_t>(kMaxReadFrames, total - done));
            output->Read(samples.data(), n);
            const std::size_t count = static_cast<std::size_t>(n) * channels;
            InternalTo16Bit(samples.data(), block.data() + filled, count);
            filled += count;
            done += static_cast<std::uint64_t>(n);
            if (filled + readSamples > block.size() || done == total) {
                benchmark::DoNotOptimize(block.data());
                benchmark::ClobberMemory();
                filled = 0;
            }
        }
        frames += total;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(frames));
    state.SetLabel("items = frames; one iteration = one hour of audio");
}
BENCHMARK(BM_RenderOneHourInMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tactivo

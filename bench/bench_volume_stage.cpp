// Throughput of the volume stage on the player's path: stereo 44100 Hz, 4410 frames a read.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "audio/amplify_effect.h"
#include "audio/decibel_table.h"
#include "audio/peak_limiter_effect.h"

namespace tactivo {
namespace {

constexpr std::int32_t kRate = 44100;
constexpr int kChannels = 2;
constexpr std::int32_t kChunkFrames = 4410;
constexpr std::int32_t kThreshold = kFullScale16Internal;

// Endless noise of a given magnitude from a table one second long, claiming a loud peak so that
// the limiter always wraps it.
class NoiseLoop : public LSoundSource {
public:
    explicit NoiseLoop(std::int32_t magnitude)
        : LSoundSource(kRate, kChannels, 4 * kThreshold), table_(kRate * kChannels) {
        // The fixed seed gives every run the same noise, so timings can be compared.
        std::mt19937 random(1);
        std::uniform_int_distribution<Sample> value(-magnitude, magnitude);
        for (auto& s : table_) s = value(random);
    }
    void Read(Sample* out, std::int32_t frames) override {
        std::size_t remaining = static_cast<std::size_t>(frames) * kChannels;
        // Copies in runs that stop at the table's end. A read of 4410 frames takes 8820 of the
        // 88200 samples, so ten such reads go round the table without a split.
        while (remaining > 0) {
            const std::size_t n = std::min(remaining, table_.size() - next_);
            std::copy_n(table_.data() + next_, n, out);
            out += n;
            remaining -= n;
            // The modulo keeps next_ below the table size; if the two were equal, n would be 0 and
            // the loop would never end.
            next_ = (next_ + n) % table_.size();
        }
        position_ += frames;
    }
    std::int32_t GetPosition() override { return position_; }
    // The largest 32-bit count, as the noise has no end; Read does not check it.
    std::int32_t GetLength() override { return 0x7fffffff; }

private:
    std::vector<Sample> table_;
    std::size_t next_ = 0;
    std::int32_t position_ = 0;
};

void RunChain(benchmark::State& state, LSoundSource& chain) {
    std::vector<Sample> out(static_cast<std::size_t>(kChunkFrames) * kChannels);
    for (auto _ : state) {
        chain.Read(out.data(), kChunkFrames);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.counters["frames/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kChunkFrames, benchmark::Counter::kIsRate);
}

SourceRef Limit(SourceRef source) {
    LPeakLimiterEffect effect(kThreshold);
    SourceRef out;
    effect.Apply(out, source);
    return out;
}

// Noise at half the threshold never needs limiting, while the claimed peak still keeps the limiter
// in the chain.
void BM_LimiterSteadyUnity(benchmark::State& state) {
    SourceRef chain = Limit(MakeSource<NoiseLoop>(kThreshold / 2));
    RunChain(state, *chain);
}
BENCHMARK(BM_LimiterSteadyUnity);

// With samples spread evenly up to three times the threshold, about two in three lie above it, so
// the limiter has work throughout.
void BM_LimiterLimiting(benchmark::State& state) {
    SourceRef chain = Limit(MakeSource<NoiseLoop>(3 * kThreshold));
    RunChain(state, *chain);
}
BENCHMARK(BM_LimiterLimiting);

// A gain of 6 dB is close to doubling, so noise that just reaches the threshold leaves the gain
// stage with about half its samples above it.
void BM_GainStageThenLimiter(benchmark::State& state) {
    LAmplifyEffect amplify(DecibelGain(6));
    SourceRef raised;
    amplify.Apply(raised, MakeSource<NoiseLoop>(kThreshold));
    SourceRef chain = Limit(raised);
    RunChain(state, *chain);
}
BENCHMARK(BM_GainStageThenLimiter);

}  // namespace
}  // namespace tactivo

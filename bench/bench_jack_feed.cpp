// Cost of the JACK process callback's work per period: copying queued 16-bit buffers to float
// ports, at the period sizes a studio uses. It must stay far below the period itself (5.3 ms
// for 256 frames at 48 kHz).
#include <benchmark/benchmark.h>

#include <vector>

#include "audio/jack_wave_out.h"

namespace tactivo {
namespace {

constexpr std::uint32_t kBufferFrames = 4800;  // the player's buffers: 100 ms at 48 kHz
constexpr int kBuffers = 64;

void BM_JackFeedPeriod(benchmark::State& state) {
    const auto period = static_cast<std::uint32_t>(state.range(0));
    const auto channels = static_cast<unsigned>(state.range(1));
    std::vector<std::vector<std::int16_t>> memory(kBuffers, std::vector<std::int16_t>(kBufferFrames * channels));
    for (auto& buffer : memory) {
        for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<std::int16_t>(i * 7919);
    }
    std::vector<WaveHeader> headers(kBuffers);
    JackPortFeed feed(channels);
    for (int b = 0; b < kBuffers; ++b) {
        headers[b].data = reinterpret_cast<std::uint8_t*>(memory[b].data());
        headers[b].bufferLength = kBufferFrames * channels * 2;
        headers[b].flags.store(kHeaderPrepared);
        feed.Queue(headers[b]);
    }
    std::vector<std::vector<float>> ports(channels, std::vector<float>(period));
    std::vector<float*> pointers;
    for (auto& port : ports) pointers.push_back(port.data());
    // Whole buffers last many periods: the queue is refilled, untimed, only once all have played.
    const std::uint64_t periodsPerFill = static_cast<std::uint64_t>(kBuffers) * kBufferFrames / period - 1;
    std::uint64_t played = 0;
    for (auto _ : state) {
        feed.Fill(pointers.data(), period, kFullWaveVolume);
        benchmark::DoNotOptimize(pointers[0][period - 1]);
        if (++played == periodsPerFill) {
            state.PauseTiming();
            feed.RequestReset();
            feed.Fill(pointers.data(), period, kFullWaveVolume);
            feed.ReturnPlayed();
            for (WaveHeader& header : headers) feed.Queue(header);
            played = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * period);
}
BENCHMARK(BM_JackFeedPeriod)->ArgsProduct({{64, 256, 1024}, {1, 2}})->ArgNames({"period", "channels"});

}  // namespace
}  // namespace tactivo

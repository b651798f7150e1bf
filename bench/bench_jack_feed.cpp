// Cost of the JACK process callback's work per period: copying queued 16-bit buffers to float
// ports, at the period sizes a studio uses. It must stay far below the period itself (5.3 ms
// for 256 frames at 48 kHz). With MIDI out on, the callback also turns the track's marks into
// MIDI events: measured at the densest track, into a buffer that copies the events as JACK's
// does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "audio/jack_midi_out.h"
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

// A period's MIDI buffer: each event copied after a small header, as JACK keeps them.
class CopyingMidiPeriod : public MidiPeriodOut {
public:
    bool Write(std::uint32_t offset, const std::uint8_t* bytes, std::size_t size) override {
        if (used_ + sizeof offset + size > bytes_.size()) return false;
        std::memcpy(bytes_.data() + used_, &offset, sizeof offset);
        std::memcpy(bytes_.data() + used_ + sizeof offset, bytes, size);
        used_ += sizeof offset + size;
        return true;
    }
    void Clear() { used_ = 0; }
    std::size_t Used() const { return used_; }

private:
    std::array<std::uint8_t, 32768> bytes_{};
    std::size_t used_ = 0;
};

// The densest track at 48 kHz: 280 bpm, 8 clicks and 16 of a second voice a beat, 24 clock
// pulses a beat; the marks of one beat, from its first frame.
std::vector<TrackMark> DensestBeat() {
    constexpr double kBeatFrames = 48000.0 * 60 / 280;
    std::vector<TrackMark> marks;
    for (int i = 0; i < 8; ++i) marks.push_back({static_cast<std::int64_t>(i * kBeatFrames / 8), i == 0 ? TrackMarkKind::kBeat : TrackMarkKind::kClick, 1.0f});
    for (int j = 0; j < 16; ++j) marks.push_back({static_cast<std::int64_t>(j * kBeatFrames / 16), TrackMarkKind::kSecondVoice, 0.7f});
    for (int p = 0; p < 24; ++p) marks.push_back({static_cast<std::int64_t>(p * kBeatFrames / 24), TrackMarkKind::kClockPulse, 0.0f});
    std::stable_sort(marks.begin(), marks.end(), [](const TrackMark& a, const TrackMark& b) { return a.frame < b.frame; });
    return marks;
}

void BM_JackFeedPeriodWithMidi(benchmark::State& state) {
    const auto period = static_cast<std::uint32_t>(state.range(0));
    constexpr unsigned kChannels = 2;
    constexpr double kBeatFrames = 48000.0 * 60 / 280;
    std::vector<std::vector<std::int16_t>> memory(kBuffers, std::vector<std::int16_t>(kBufferFrames * kChannels, 1000));
    std::vector<WaveHeader> headers(kBuffers);
    JackPortFeed feed(kChannels);
    for (int b = 0; b < kBuffers; ++b) {
        headers[b].data = reinterpret_cast<std::uint8_t*>(memory[b].data());
        headers[b].bufferLength = kBufferFrames * kChannels * 2;
        headers[b].flags.store(kHeaderPrepared);
        feed.Queue(headers[b]);
    }
    std::vector<std::vector<float>> ports(kChannels, std::vector<float>(period));
    std::vector<float*> pointers;
    for (auto& port : ports) pointers.push_back(port.data());
    auto ring = std::make_unique<TrackMarkRing>();
    MidiMarkWriter writer(*ring, MidiNotes{}, 960);
    CopyingMidiPeriod out;
    const std::vector<TrackMark> beat = DensestBeat();
    std::int64_t beats = 0;  // pushed so far
    // The feeder's part, untimed: two seconds of marks ahead of what plays.
    const auto pushAhead = [&](std::int64_t played) {
        while (static_cast<double>(beats) * kBeatFrames < static_cast<double>(played) + 96000) {
            const auto start = static_cast<std::int64_t>(static_cast<double>(beats) * kBeatFrames);
            for (TrackMark mark : beat) {
                mark.frame += start;
                ring->Push(mark);
            }
            ++beats;
        }
    };
    pushAhead(0);
    const std::uint64_t periodsPerFill = static_cast<std::uint64_t>(kBuffers) * kBufferFrames / period - 1;
    std::uint64_t played = 0;
    std::uint64_t events = 0;
    for (auto _ : state) {
        out.Clear();
        const std::int64_t before = feed.PlayedFrames();
        const std::uint32_t resets = feed.ResetsHandled();
        feed.Fill(pointers.data(), period, kFullWaveVolume);
        const bool reset = feed.ResetsHandled() != resets;
        writer.Period(out, period, PlayedSpan{reset ? 0 : before, feed.PlayedFrames(), reset});
        benchmark::DoNotOptimize(out.Used());
        events += out.Used();
        if (static_cast<double>(beats) * kBeatFrames < static_cast<double>(feed.PlayedFrames()) + 48000) {
            state.PauseTiming();
            pushAhead(feed.PlayedFrames());
            state.ResumeTiming();
        }
        if (++played == periodsPerFill) {
            state.PauseTiming();
            ring->Reset();
            feed.RequestReset();
            feed.Fill(pointers.data(), period, kFullWaveVolume);
            feed.ReturnPlayed();
            for (WaveHeader& header : headers) feed.Queue(header);
            beats = 0;
            pushAhead(0);
            played = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * period);
    state.counters["midi_bytes_per_period"] = benchmark::Counter(static_cast<double>(events) / static_cast<double>(state.iterations()));
    state.counters["marks_dropped"] = static_cast<double>(ring->Dropped());
}
BENCHMARK(BM_JackFeedPeriodWithMidi)->Arg(64)->Arg(256)->Arg(1024)->ArgName("period");

}  // namespace
}  // namespace tactivo

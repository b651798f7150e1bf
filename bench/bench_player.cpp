// What playing the click track costs: 280 bpm, subdivision 8, 44100 Hz stereo, through the
// gain stages, the limiter and the player on "Silent Output", which consumes at real-time pace.
// Reported as CPU time of the whole process over the wall time of the run, in percent of one
// core, and as wake-ups (context switches of all its threads) a second.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/amplify_effect.h"
#include "audio/decibel_table.h"
#include "audio/output_device.h"
#include "audio/silent_wave_out.h"
#include "audio/sound_player.h"
#include "base/event_loop.h"
#include "engine/click_track_source.h"
#include "engine/rhythm_state.h"

namespace tactivo {
namespace {

constexpr std::int32_t kRate = 44100;
constexpr int kChannels = 2;
constexpr int kPlayMs = 11000;  // a little over the 10 s of audio asked for

// A decaying stereo sine of lengthFrames frames.
class ToneSound : public LSoundSource {
public:
    ToneSound(double hz, std::int32_t lengthFrames)
        : LSoundSource(kRate, kChannels, kFullScale16Internal) {
        samples_.resize(static_cast<std::size_t>(lengthFrames) * kChannels);
        for (std::int32_t f = 0; f < lengthFrames; ++f) {
            const double envelope = 1.0 - static_cast<double>(f) / lengthFrames;
            const auto s = static_cast<Sample>(kFullScale16Internal * 0.9 * envelope *
                                               std::sin(2 * M_PI * hz * f / kRate));
            samples_[static_cast<std::size_t>(f) * 2] = s;
            samples_[static_cast<std::size_t>(f) * 2 + 1] = s;
        }
    }
    void Read(Sample* out, std::int32_t frames) override {
        const auto length = static_cast<std::int32_t>(samples_.size() / kChannels);
        for (std::int32_t f = 0; f < frames; ++f, ++position_) {
            const bool inside = position_ >= 0 && position_ < length;
            *out++ = inside ? samples_[static_cast<std::size_t>(position_) * 2] : 0;
            *out++ = inside ? samples_[static_cast<std::size_t>(position_) * 2 + 1] : 0;
        }
    }
    std::int32_t GetPosition() override { return position_; }
    std::int32_t GetLength() override { return static_cast<std::int32_t>(samples_.size() / 2); }
    void Seek(std::int32_t frame) override { position_ = frame; }

private:
    std::vector<Sample> samples_;
    std::int32_t position_ = 0;
};

// Counts the frames the player pulls, which is the audio the run produced.
class FrameCounter : public LFilterSource {
public:
    explicit FrameCounter(SourceRef inner) : LFilterSource(std::move(inner)) {}
    void Read(Sample* out, std::int32_t frames) override {
        Inner().Read(out, frames);
        frames_.fetch_add(frames, std::memory_order_relaxed);
    }
    std::int64_t Frames() const { return frames_.load(); }

private:
    std::atomic<std::int64_t> frames_{0};
};

SourceRef AtLevel(SourceRef sound, int levelDb) {
    SourceRef out;
    LAmplifyEffect(DecibelGain(static_cast<std::int8_t>(levelDb))).Apply(out, sound);
    return out;
}

// Voluntary and involuntary context switches of every thread of the process so far.
double ProcessContextSwitches() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_nvcsw + usage.ru_nivcsw);
}

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BM_PlayClickTrackOnSilentOutput(benchmark::State& state) {
    RhythmState rhythm;
    rhythm.accentSound = AtLevel(MakeSource<ToneSound>(1760.0, 2000), 3);
    rhythm.beatSound = AtLevel(MakeSource<ToneSound>(880.0, 2000), 0);
    rhythm.clickSound = AtLevel(MakeSource<ToneSound>(2640.0, 1000), -6);
    rhythm.tempo = 280;
    rhythm.measureIndex = 3;
    rhythm.subdivisions = 8;
    rhythm.UpdateFrameCounts();

    EventLoop loop;
    LSoundPlayer player(loop);
    const std::string_view silent = kSilentOutputName;
    player.Configure(BuildSoundOutConfig(std::u16string(silent.begin(), silent.end()), OutputKind::kSystem));
    for (auto _ : state) {
        auto counter = std::make_unique<FrameCounter>(MakeSource<LClickTrackSource>(rhythm));
        FrameCounter* frames = counter.get();
        SourceRef track(std::move(counter));
        const double cpuBefore = ProcessCpuSeconds();
        const double switchesBefore = ProcessContextSwitches();
        const auto wallBefore = std::chrono::steady_clock::now();
        if (!player.Start(track)) {
            state.SkipWithError("Silent Output did not open");
            return;
        }
        loop.RunUntil([] { return false; }, kPlayMs);
        player.Stop();
        const double cpuSeconds = ProcessCpuSeconds() - cpuBefore;
        const double switches = ProcessContextSwitches() - switchesBefore;
        const double wallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
        const double audioSeconds = static_cast<double>(frames->Frames()) / kRate;
        state.counters["audio_s"] = audioSeconds;
        state.counters["cpu_ms"] = cpuSeconds * 1000.0;
        // Per second of playing time: the feeder works up to 64 buffers ahead, so the audio it
        // has queued is no measure of the time the run took.
        state.counters["cpu_pct_of_core"] = 100.0 * cpuSeconds / wallSeconds;
        state.counters["wakeups_per_s"] = switches / wallSeconds;
    }
}
BENCHMARK(BM_PlayClickTrackOnSilentOutput)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace tactivo

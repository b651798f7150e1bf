#include <benchmark/benchmark.h>

#include <vector>

#include "audio/sound_source.h"
#include "engine/click_track_source.h"
#include "engine/rhythm_state.h"

namespace tactivo {
namespace {

// A stereo sound of lengthFrames frames with a plain ramp in it; cheap to read, so the
// numbers show the click track's own cost.
class RampSource : public LSoundSource {
public:
    explicit RampSource(std::int32_t lengthFrames)
        : LSoundSource(44100, 2, kFullScale16Internal), length_(lengthFrames) {}

    void Read(Sample* out, std::int32_t frames) override {
        for (std::int32_t i = 0; i < frames; ++i) {
            const std::int32_t frame = position_ + i;
            const Sample value = frame >= 0 && frame < length_ ? frame * 16 : 0;
            *out++ = value;
            *out++ = -value;
        }
        position_ += frames;
    }
    std::int32_t GetPosition() override { return position_; }
    std::int32_t GetLength() override { return length_; }
    void Seek(std::int32_t frame) override { position_ = frame; }

private:
    std::int32_t length_;
    std::int32_t position_ = 0;
};

// 44100 Hz stereo, 280 bpm, subdivision "8", measure "4", read 8192 frames a call.
void BM_ClickTrackRead(benchmark::State& state) {
    RhythmState rhythm;
    rhythm.beatSound = MakeSource<RampSource>(2000);
    rhythm.accentSound = MakeSource<RampSource>(2000);
    rhythm.clickSound = MakeSource<RampSource>(1000);
    rhythm.tempo = 280;
    rhythm.measureIndex = 3;
    rhythm.subdivisions = 8;
    rhythm.UpdateFrameCounts();
    LClickTrackSource track(rhythm);
    std::vector<Sample> buffer(static_cast<std::size_t>(kMaxReadFrames) * track.Channels());

    for (auto _ : state) {
        track.Read(buffer.data(), kMaxReadFrames);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kMaxReadFrames);
    state.SetLabel("items = frames");
}
BENCHMARK(BM_ClickTrackRead);

}  // namespace
}  // namespace tactivo

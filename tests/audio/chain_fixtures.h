#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "audio/audio_effect.h"
#include "audio/sound_source.h"

namespace tactivo::test {

// A source over fixed interleaved samples; frames outside them read as silence. The claimed
// peak is the caller's, so a test can make a chain limit a signal that is actually quiet.
class BufferSource : public LSoundSource {
public:
    BufferSource(std::int32_t rate, int channels, std::vector<Sample> samples, std::int32_t peak)
        : LSoundSource(rate, static_cast<std::uint8_t>(channels), peak),
          samples_(std::move(samples)) {}

    void Read(Sample* out, std::int32_t frames) override {
        const int channels = Channels();
        for (std::int32_t f = 0; f < frames; ++f, ++position_) {
            for (int c = 0; c < channels; ++c) {
                const bool inside = position_ >= 0 && position_ < GetLength();
                *out++ = inside ? samples_[static_cast<std::size_t>(position_) * channels + c] : 0;
            }
        }
    }
    std::int32_t GetPosition() override { return position_; }
    std::int32_t GetLength() override {
        return static_cast<std::int32_t>(samples_.size() / Channels());
    }
    void Seek(std::int32_t frame) override { position_ = frame; }

private:
    std::vector<Sample> samples_;
    std::int32_t position_ = 0;
};

// A constant value on every channel for lengthFrames frames, silence outside them.
class ConstantSource : public LSoundSource {
public:
    ConstantSource(std::int32_t rate, int channels, std::int32_t lengthFrames, Sample value,
                   std::int32_t peak = kFullScale16Internal)
        : LSoundSource(rate, static_cast<std::uint8_t>(channels), peak),
          lengthFrames_(lengthFrames), value_(value) {}

    void Read(Sample* out, std::int32_t frames) override {
        for (std::int32_t f = 0; f < frames; ++f, ++position_) {
            const Sample s = position_ >= 0 && position_ < lengthFrames_ ? value_ : 0;
            out = std::fill_n(out, Channels(), s);
        }
    }
    std::int32_t GetPosition() override { return position_; }
    std::int32_t GetLength() override { return lengthFrames_; }
    void Seek(std::int32_t frame) override { position_ = frame; }

private:
    std::int32_t lengthFrames_;
    Sample value_;
    std::int32_t position_ = 0;
};

// Reads frames in chunks of at most chunkFrames, the way the player pulls.
inline std::vector<Sample> ReadAll(LSoundSource& source, std::int32_t frames,
                                   std::int32_t chunkFrames = kMaxReadFrames) {
    std::vector<Sample> out(static_cast<std::size_t>(frames) * source.Channels());
    for (std::int32_t done = 0; done < frames;) {
        const std::int32_t n = std::min(chunkFrames, frames - done);
        source.Read(out.data() + static_cast<std::size_t>(done) * source.Channels(), n);
        done += n;
    }
    return out;
}

// What an effect makes of a source.
inline SourceRef Applied(LAudioEffect&& effect, const SourceRef& in) {
    SourceRef out;
    effect.Apply(out, in);
    return out;
}

// The stage a chain ends in, as the type a test expects (std::bad_cast fails the test).
template <class Stage>
Stage& StageAs(const SourceRef& ref) {
    return dynamic_cast<Stage&>(*ref);
}

}  // namespace tactivo::test

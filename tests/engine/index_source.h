#pragma once

#include <cstdint>

#include "audio/sound_source.h"

namespace tactivo::test {

// Every sample says which sound, frame and channel it is, so a frame played early, late,
// twice or in the wrong channel shows up as a wrong value. Silence is 0.
constexpr Sample EncodeSample(std::int32_t tag, std::int32_t frame, std::int32_t channel) {
    return tag * 1'000'000 + frame * 10 + channel + 1;
}
constexpr std::int32_t SampleTag(Sample s) { return s / 1'000'000; }
constexpr std::int32_t SampleFrame(Sample s) { return (s % 1'000'000 - 1) / 10; }
constexpr std::int32_t SampleChannel(Sample s) { return (s % 1'000'000 - 1) % 10; }

// A sound of lengthFrames (< 100000) frames whose samples encode their own position.
class IndexSource : public LSoundSource {
public:
    IndexSource(std::int32_t tag, std::int32_t lengthFrames, std::int32_t rate = 44100,
                std::uint8_t channels = 1, SourceStatus status = kSourceUsable)
        : LSoundSource(rate, channels, kFullScale16Internal), tag_(tag), length_(lengthFrames) {
        if (status != kSourceUsable) SetStatus(status);
    }

    void Read(Sample* out, std::int32_t frames) override {
        for (std::int32_t i = 0; i < frames; ++i) {
            const std::int32_t frame = position_ + i;
            const bool inside = frame >= 0 && frame < length_;
            for (std::int32_t c = 0; c < Channels(); ++c) {
                *out++ = inside ? EncodeSample(tag_, frame, c) : 0;
            }
        }
        position_ += frames;
    }
    std::int32_t GetPosition() override { return position_; }
    std::int32_t GetLength() override { return length_; }
    void Seek(std::int32_t frame) override { position_ = frame; }

private:
    std::int32_t tag_;
    std::int32_t length_;
    std::int32_t position_ = 0;
};

}  // namespace tactivo::test

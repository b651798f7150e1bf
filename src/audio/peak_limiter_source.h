#pragma once

#include <vector>

#include "audio/fixed_point_gain.h"
#include "audio/sound_source.h"

namespace tactivo {

// Query codes the limiter answers or asks along a chain.
inline constexpr std::int32_t kQueryHeldBackPosition = 1;  // a position, grown by held-back frames
inline constexpr std::int32_t kQueryLookAhead = 4;         // frames this stage holds back
inline constexpr std::int32_t kQueryTranslateFrames = 6;   // a frame count in the inner source's frames

// A look-ahead peak limiter that never hard-clips. The signal passes through three windows of W
// frames (oldest being output, middle, newest); each window's peak gives it a gain that keeps it
// within the threshold, and the gain ramps across the oldest window towards the lower of its
// own and the next window's gain, released no faster than the average of four windows.
// Output lags the input by 2W..3W frames.
//
// Not primed until the first Read or Seek; Seek primes again, and so does the Read after a
// Relocate (the windows held back belong to the track before it). One thread at a time, like every
// source; Read allocates nothing.
class LPeakLimiterSource : public LFilterSource {
public:
    static constexpr std::int32_t kMaxThreshold = 4194303;  // keeps threshold * 512 in 32 bits

    LPeakLimiterSource(SourceRef inner, std::int32_t threshold);

    void Read(Sample* out, std::int32_t frames) override;
    std::int32_t GetPosition() override;
    void Seek(std::int32_t frame) override;
    bool Query(std::int32_t code, std::int32_t& value) override;
    std::optional<std::int64_t> Relocate(const TransportPoint& point) override;

    std::int32_t WindowFrames() const { return windowFrames_; }
    std::int32_t LookAheadFrames() const { return lookAheadFrames_; }

    // W for a sample rate: rate / 35, kept within 16..8192 frames.
    static std::int32_t WindowFramesFor(std::int32_t sampleRate);
    // The 8.24 gain that brings a window peaking at peak down to at most threshold.
    static std::int32_t GainForPeak(std::int32_t peak, std::int32_t threshold);
    // s * gain824 / 2^24 in 32-bit arithmetic; the low-by-low product is dropped.
    static Sample ApplyGain(Sample s, std::int32_t gain824);

private:
    // Reads the next W frames into window and returns the gain its peak allows.
    std::int32_t FillWindow(Sample* window);
    void Prime();
    void Advance();
    void Ramp();
    // The frame count v of this stage, in the inner source's frames.
    std::int32_t HeldBackInInnerFrames();

    std::int32_t threshold_;
    std::int32_t windowFrames_;
    std::int32_t lookAheadFrames_;
    // Frame within the oldest window; 3W until primed.
    std::int32_t readIndex_;
    std::vector<Sample> windowStorage_;
    Sample* oldest_;
    Sample* middle_;
    Sample* newest_;
    // 8.24 gains: before the oldest window, oldest, middle, newest.
    std::int32_t gainBefore_ = kUnityGain824;
    std::int32_t gainOldest_ = kUnityGain824;
    std::int32_t gainMiddle_ = kUnityGain824;
    std::int32_t gainNewest_ = kUnityGain824;
    std::int32_t currentGain_ = kUnityGain824;  // 8.24, of the next output frame
    std::int32_t gainStep_ = 0;          // 8.24, added after every output frame
};

}  // namespace tactivo

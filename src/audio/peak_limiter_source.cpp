/*
 * Keeps a source's peaks within a threshold by reading ahead of what it outputs. Read hands out
 * the oldest of three windows; when that is spent, Advance turns the windows round and refills one
 * through FillWindow, and Ramp sets the gain slope for the next. readIndex_ tells the state as
 * well as the place: at lookAheadFrames_ nothing is buffered, and the next Read starts with Prime.
 * Positions are the inner source's, less what the windows still hold.
 */
#include "audio/peak_limiter_source.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "base/for_each_cpu.h"

namespace tactivo {

namespace {

constexpr std::int32_t kWindowsPerSecond = 35;  // a window of about 28.6 ms
constexpr std::int32_t kMinWindowFrames = 16;
constexpr std::int32_t kMaxWindowFrames = 8192;
constexpr int kWindowCount = 3;

// The largest magnitude in the samples, from 0; -2^31 counts as 2^31 - 1.
TACTIVO_FOR_EACH_CPU std::int32_t PeakOf(const Sample* samples, std::size_t count) {
    constexpr std::size_t kBlock = 256;
    Sample highest = 0;
    Sample lowest = 0;
    std::size_t i = 0;
    for (; i + kBlock <= count; i += kBlock) {
        const Sample* block = samples + i;
        for (std::size_t k = 0; k < kBlock; ++k) {
            highest = std::max(highest, block[k]);
            lowest = std::min(lowest, block[k]);
        }
    }
    for (; i < count; ++i) {
        highest = std::max(highest, samples[i]);
        lowest = std::min(lowest, samples[i]);
    }
    const std::int64_t peak = std::max<std::int64_t>(highest, -static_cast<std::int64_t>(lowest));
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(peak, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

LPeakLimiterSource::LPeakLimiterSource(SourceRef inner, std::int32_t threshold)
    : LFilterSource(std::move(inner)),
      threshold_(std::clamp(threshold, 0, kMaxThreshold)),
      windowFrames_(WindowFramesFor(SampleRate())),
      lookAheadFrames_(kWindowCount * windowFrames_),
      readIndex_(lookAheadFrames_),
      windowStorage_(static_cast<std::size_t>(lookAheadFrames_) * Channels()) {
    const std::size_t windowSamples = static_cast<std::size_t>(windowFrames_) * Channels();
    oldest_ = windowStorage_.data();
    middle_ = oldest_ + windowSamples;
    newest_ = middle_ + windowSamples;
    SetPeak(threshold_);  // a limited source never claims more than full scale
}

std::int32_t LPeakLimiterSource::WindowFramesFor(std::int32_t sampleRate) {
    // 44100 Hz gives 1260 frames. The lower limit also keeps the window from being zero frames
    // long, as Ramp divides by it.
    return std::clamp(sampleRate / kWindowsPerSecond, kMinWindowFrames, kMaxWindowFrames);
}

std::int32_t LPeakLimiterSource::GainForPeak(std::int32_t peak, std::int32_t threshold) {
    if (peak <= threshold) {
        return kUnityGain824;
    }
    // (peak + 64) >> 6 rounds the divisor up, so the gain stays at or below threshold / peak.
    const auto divisor = static_cast<std::int32_t>((static_cast<std::int64_t>(peak) + 64) >> 6);
    // For a peak of 2000000 and a threshold of 1000000 the divisor is 31251, and 512000000 / 31251
    // = 16383 gives 8388096, just under half of 2^24. The peak is at least 1 here, so the divisor
    // is never zero.
    return ((threshold * 512) / divisor) * 512;
}

// Splits both factors at bit 12 so that the partial products fit 32 bits for gains up to unity.
// With s = 1000000 and a gain of 8388608, 576 * 2048 >> 12 = 288 plus 244 * 2048 = 499712 makes
// 500000.
Sample LPeakLimiterSource::ApplyGain(Sample s, std::int32_t gain824) {
    const std::int32_t sHigh = s >> 12;
    const std::int32_t sLow = s & 4095;
    const std::int32_t gHigh = gain824 >> 12;
    const std::int32_t gLow = gain824 & 4095;
    return ((sLow * gHigh) >> 12) + ((gLow * sHigh) >> 12) + gHigh * sHigh;
}

std::int32_t LPeakLimiterSource::FillWindow(Sample* window) {
    Inner().Read(window, windowFrames_);
    const std::size_t count = static_cast<std::size_t>(windowFrames_) * Channels();
    return GainForPeak(PeakOf(window, count), threshold_);
}

void LPeakLimiterSource::Prime() {
    gainOldest_ = FillWindow(oldest_);
    // Nothing came before the first window, so its own gain stands in for the one before, and the
    // ramp starts from it.
    gainBefore_ = gainOldest_;
    gainMiddle_ = FillWindow(middle_);
    gainNewest_ = FillWindow(newest_);
    currentGain_ = gainOldest_;
    Ramp();
    readIndex_ = 0;
}

void LPeakLimiterSource::Advance() {
    std::swap(oldest_, middle_);  // the middle window is now the oldest
    std::swap(middle_, newest_);  // the newest is the middle, the spent one will be refilled
    gainBefore_ = gainOldest_;
    gainOldest_ = gainMiddle_;
    gainMiddle_ = gainNewest_;
    gainNewest_ = FillWindow(newest_);
    Ramp();
    readIndex_ = 0;
}

// Start and target both stay at or below the oldest window's gain, because the last target was
// capped by the gain that has since moved from gainMiddle_ to gainOldest_. So no frame of the ramp
// gets more gain than its window allows.
void LPeakLimiterSource::Ramp() {
    const std::int32_t average = (gainBefore_ + gainOldest_ + gainMiddle_ + gainNewest_) / 4;
    const std::int32_t target = std::min({gainOldest_, gainMiddle_, average});
    const std::int32_t difference = target - currentGain_;
    // The remainder goes first, so the gain lands exactly on the target after W frames.
    gainStep_ = difference / windowFrames_;
    // With W = 1260 and a difference of -5000 the step is -3 and the remainder -1220: -1220 - 1260
    // * 3 = -5000.
    currentGain_ += difference % windowFrames_;
}

void LPeakLimiterSource::Read(Sample* out, std::int32_t frames) {
    const int channels = Channels();
    std::int32_t written = 0;
    while (written < frames) {
        if (readIndex_ >= windowFrames_) {
            // An index of 3W means unprimed; once primed it stops at W, since each pass ends at
            // the window's edge. With W = 1260 a first Read of 4410 frames goes out in pieces of
            // 1260, 1260, 1260 and 630.
            if (readIndex_ >= lookAheadFrames_) {
                Prime();
            } else {
                Advance();
            }
        }
        const std::int32_t end = std::min(frames, written + (windowFrames_ - readIndex_));
        const std::int32_t count = end - written;
        const Sample* in = oldest_ + static_cast<std::size_t>(readIndex_) * channels;
        Sample* to = out + static_cast<std::size_t>(written) * channels;
        if (currentGain_ >= kUnityGain824 && gainStep_ == 0) {
            std::memcpy(to, in, static_cast<std::size_t>(count) * channels * sizeof(Sample));
        } else {
            for (std::int32_t frame = 0; frame < count; ++frame) {
                for (int c = 0; c < channels; ++c) {
                    *to++ = ApplyGain(*in++, currentGain_);
                }
                currentGain_ += gainStep_;
            }
        }
        readIndex_ += count;
        written = end;
    }
}

std::int32_t LPeakLimiterSource::HeldBackInInnerFrames() {
    // Zero or negative: -3W right after Prime, -2W at the end of a window, and 0 while unprimed,
    // when nothing is held back.
    std::int32_t frames = readIndex_ - lookAheadFrames_;
    Inner().Query(kQueryTranslateFrames, frames);
    return frames;
}

std::int32_t LPeakLimiterSource::GetPosition() {
    const std::int32_t heldBack = HeldBackInInnerFrames();
    return Inner().GetPosition() + heldBack;
}

void LPeakLimiterSource::Seek(std::int32_t frame) {
    Inner().Seek(frame);
    Prime();
}

std::optional<std::int64_t> LPeakLimiterSource::Relocate(const TransportPoint& point) {
    const std::optional<std::int64_t> at = LFilterSource::Relocate(point);
    if (at) readIndex_ = lookAheadFrames_;  // unprimed: the next Read fills the windows afresh
    return at;
}

bool LPeakLimiterSource::Query(std::int32_t code, std::int32_t& value) {
    switch (code) {
        case kQueryHeldBackPosition:
            // Subtracting the negative count adds the held-back frames; the inner source is then
            // asked to add its own.
            value -= HeldBackInInnerFrames();
            Inner().Query(kQueryHeldBackPosition, value);
            return true;
        case kQueryLookAhead:
            value = lookAheadFrames_ - readIndex_;
            return true;
        default:
            return LFilterSource::Query(code, value);
    }
}

}  // namespace tactivo

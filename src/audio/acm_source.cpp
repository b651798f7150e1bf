/*
 * Decodes compressed data on demand: Decode reads file bytes into sourceBuffer_ and converts them
 * into outputBuffer_, and Deliver scales those frames into the caller's samples. ReadFrames
 * advances position_ before delivering, so the code below it works back from the new position.
 * Seek restarts the codec near the target and runs the same path with a null output to reach the
 * exact frame. exactLength_ doubles as the end marker: once it is set, Deliver gives silence
 * instead of decoding.
 */
#include "audio/acm_source.h"

#include <algorithm>
#include <cstring>

#include "audio/frame_math.h"

namespace tactivo {

namespace {
// 32767, the largest 16-bit sample, times the 16 that Deliver scales by.
constexpr std::int32_t kAcmPeak = 0x7FFF0;
constexpr std::int64_t kMinSeekBackOffBytes = 256;
constexpr std::uint32_t kDataSizeUnknown = 0xFFFFFFFF;
}  // namespace

// file_ is declared before dataStart_ and so is initialised first; the offset comes from the
// handle already taken over.
LAcmSource::LAcmSource(FileHandle file, std::uint32_t declaredDataBytes, const WaveFormat& format)
    : LSoundSource(static_cast<std::int32_t>(format.sampleRate),
                   static_cast<std::uint8_t>(format.channels), kAcmPeak),
      file_(std::move(file)),
      dataStart_(file_.Offset()),
      sourceDataBytes_(declaredDataBytes),
      codec_(OpenCodec(format)) {
    if (declaredDataBytes == kDataSizeUnknown) {
        sourceDataBytes_ = std::max<std::int64_t>(0, file_.Size() - dataStart_);
    }
    const std::size_t sourceBytes = codec_ ? codec_->SourceBytesFor(kMaxReadFrames) : 0;
    if (sourceBytes == 0) {
        SetStatus(kSourceUnsupported);
        return;
    }
    sourceBuffer_.resize(sourceBytes);
    outputBuffer_.resize(static_cast<std::size_t>(kMaxReadFrames) * Channels());
}

void LAcmSource::Read(Sample* out, std::int32_t frames) { ReadFrames(out, frames); }

void LAcmSource::ReadFrames(Sample* out, std::int32_t frames) {
    if (frames <= 0) return;
    const int channels = Channels();
    // Summed in 64 bits, so a read near the largest position clamps instead of overflowing.
    const std::int64_t end = static_cast<std::int64_t>(position_) + frames;  // the new position
    position_ = ClampToInt32(end);
    if (!IsUsable() || end <= 0) {
        if (out) std::fill_n(out, frames * channels, Sample{0});
        return;
    }
    // The read straddles the start: from position -30, 100 frames give end 70, so 30 are silent
    // and 70 are decoded.
    if (end < frames) {
        auto silent = static_cast<std::int32_t>(frames - end);
        if (out) {
            std::fill_n(out, silent * channels, Sample{0});
            out += silent * channels;
        }
        frames = static_cast<std::int32_t>(end);
    }
    Deliver(out, frames);
    // What is left undelivered moves to the front for the next call.
    if (outputStart_ > 0) {
        std::memmove(outputBuffer_.data(), outputBuffer_.data() + outputStart_ * channels,
                     static_cast<std::size_t>(outputFill_ - outputStart_) * channels * sizeof(std::int16_t));
        outputFill_ -= outputStart_;
        outputStart_ = 0;
    }
}

void LAcmSource::Deliver(Sample* out, std::int32_t frames) {
    const int channels = Channels();
    while (frames > 0) {
        if (outputStart_ < outputFill_) {
            const std::int32_t count = std::min(frames, outputFill_ - outputStart_);
            if (out) {
                const std::int16_t* in = outputBuffer_.data() + outputStart_ * channels;
                for (std::int32_t i = 0; i < count * channels; ++i) out[i] = Sample{in[i]} * 16;
                out += count * channels;
            }
            outputStart_ += count;
            frames -= count;
            continue;
        }
        outputStart_ = outputFill_ = 0;
        if (exactLength_ < 0 && Decode()) continue;
        // position_ already counts the whole read, so the undelivered frames come off: at position
        // 1000 with 150 still owed, the length is 850.
        if (exactLength_ < 0) exactLength_ = std::max(0, position_ - frames);
        if (out) std::fill_n(out, frames * channels, Sample{0});
        return;
    }
}

bool LAcmSource::Decode() {
    const std::size_t capacity = sourceBuffer_.size();
    const std::int64_t left = sourceDataBytes_ - consumedBytes_;
    const auto wanted = static_cast<std::size_t>(
        std::clamp<std::int64_t>(left, 0, static_cast<std::int64_t>(capacity - sourceFill_)));
    const std::size_t got = file_.Read(sourceBuffer_.data() + sourceFill_, wanted);
    sourceFill_ += got;
    consumedBytes_ += static_cast<std::int64_t>(got);
    // A buffer still short after the read means the declared data or the file has run out.
    const bool exhausted = sourceFill_ < capacity;

    auto drop = [this](std::size_t bytes) {
        bytes = std::min(bytes, sourceFill_);
        std::memmove(sourceBuffer_.data(), sourceBuffer_.data() + bytes, sourceFill_ - bytes);
        sourceFill_ -= bytes;
    };
    Codec::Result result = codec_->Convert(sourceBuffer_.data(), sourceFill_, outputBuffer_.data(),
                                           kMaxReadFrames, Codec::kBlockAlign);
    if (!result.ok || (result.frames == 0 && result.sourceBytesUsed == 0 && !exhausted)) {
        // Bad data: let a quarter of it go, so the loop cannot stall on it.
        result.frames = 0;
        // Rounded up, so even a single buffered byte is dropped and the loop moves on.
        result.sourceBytesUsed = (sourceFill_ + 3) / 4;
    }
    drop(result.sourceBytesUsed);
    // The leftover tail is offered with kEnd only when no more bytes can come and the
    // block-aligned pass gave nothing.
    if (result.frames == 0 && exhausted) {
        result = codec_->Convert(sourceBuffer_.data(), sourceFill_, outputBuffer_.data(),
                                 kMaxReadFrames, Codec::kEnd);
        if (!result.ok || result.frames == 0) {
            sourceFill_ = 0;
            return false;
        }
        drop(result.sourceBytesUsed);
    }
    // This may be 0 with true returned, when bytes were used up without giving frames; Deliver
    // then calls again.
    outputFill_ = result.frames;
    return true;
}

std::int32_t LAcmSource::GetLength() {
    if (exactLength_ >= 0) return exactLength_;
    if (!IsUsable()) return 0;
    // Bytes buffered but not decoded and bytes still unread both lie ahead of position_, as do the
    // decoded frames added below.
    const std::int64_t bytesLeft =
        static_cast<std::int64_t>(sourceFill_) + std::max<std::int64_t>(0, sourceDataBytes_ - consumedBytes_);
    return ClampToInt32(std::max(position_, 0) + codec_->FramesIn(bytesLeft) +
                        (outputFill_ - outputStart_));
}

// Leaves the file offset, consumedBytes_ and position_ alone; Seek must set all three to match
// afterwards.
void LAcmSource::RestartStream() {
    codec_->Restart();
    sourceFill_ = 0;
    outputStart_ = outputFill_ = 0;
    exactLength_ = -1;
}

void LAcmSource::Seek(std::int32_t frame) {
    if (!IsUsable()) {
        position_ = frame;
        return;
    }
    RestartStream();
    if (frame <= 0) {
        file_.SeekTo(dataStart_);
        consumedBytes_ = 0;
        position_ = frame;
        return;
    }
    const std::int64_t totalFrames = codec_->FramesIn(sourceDataBytes_);
    // Setting exactLength_ here makes later reads silent without decoding, and GetLength then
    // returns the codec's figure.
    if (frame >= totalFrames) {
        file_.SeekTo(dataStart_ + sourceDataBytes_);
        consumedBytes_ = sourceDataBytes_;
        exactLength_ = ClampToInt32(totalFrames);
        position_ = frame;
        return;
    }
    // Start a little before the block holding the frame, so a codec with state between blocks
    // has settled by the time it gets there.
    const auto blockBytes = static_cast<std::int64_t>(codec_->BlockBytes());
    // With blocks of 100 bytes and 200 frames, frame 1050 lies in the block at byte 500. Backing
    // off 256 gives 244, aligned down to 200, which is frame 400; the loop then decodes and drops
    // 650 frames.
    const std::int64_t target = frame / codec_->BlockFrames() * blockBytes;
    std::int64_t start = std::max<std::int64_t>(0, target - std::max(2 * blockBytes, kMinSeekBackOffBytes));
    start -= start % blockBytes;
    file_.SeekTo(dataStart_ + start);
    consumedBytes_ = start;
    position_ = ClampToInt32(start / blockBytes * codec_->BlockFrames());
    // ReadFrames advances position_ even past the end of the data, so this loop ends on truncated
    // files too.
    while (position_ < frame) {
        ReadFrames(nullptr, std::min(kMaxReadFrames, frame - position_));
    }
}

}  // namespace tactivo

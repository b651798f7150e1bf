#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "audio/transport_point.h"

namespace tactivo {

class BeatMap;
class TrackMarkRing;

// One internal sample: a 16-bit sample shifted left by 4 bits (16-bit full scale is 524272).
// Frames are interleaved, channel 0 first. Every length and position counts frames.
using Sample = std::int32_t;

inline constexpr Sample kFullScale16Internal = 32767 * 16;  // 524272

// The most frames any caller asks of Read in one call; file sources size their scratch for it.
inline constexpr std::int32_t kMaxReadFrames = 8192;

// Zero means usable; callers test only zero against non-zero.
enum SourceStatus : std::uint8_t {
    kSourceUsable = 0,
    kSourceEmpty = 1,          // empty placeholder: no sound loaded
    kSourceInnerUnusable = 2,  // the inner source of a filter is not usable
    kSourceMalformed = 3,      // malformed file, or invalid rate / channels / frame size
    kSourceCannotOpen = 4,     // the file cannot be opened
    kSourceUnsupported = 5,    // encoding or sample width not supported
    kSourceRefused = 7,        // encoding refused outright
};

// A producer of interleaved internal samples. Sources hold no locks: one thread at a time.
// Created with reference count 0 and handed out through a SourceRef, whose last release
// destroys it.
class LSoundSource {
public:
    // A rate <= 0 becomes 44100 and 0 channels become 1; either replacement sets status 3.
    LSoundSource(std::int32_t sampleRate, std::uint8_t channels, std::int32_t peak);
    virtual ~LSoundSource() = default;

    LSoundSource(const LSoundSource&) = delete;
    LSoundSource& operator=(const LSoundSource&) = delete;

    // Writes exactly frames * Channels() samples (frames <= kMaxReadFrames); frames before 0
    // or past the length read as silence; the position advances by frames.
    virtual void Read(Sample* out, std::int32_t frames) = 0;
    virtual std::int32_t GetPosition() = 0;
    // -1 while the length is not yet known, where a source says so.
    virtual std::int32_t GetLength() = 0;
    virtual void Seek(std::int32_t frame);
    // Answers a numbered question about the chain; true when answered.
    virtual bool Query(std::int32_t code, std::int32_t& value);
    // The bars and beats of what the source plays, from its first frame, for an output that
    // publishes them; null for a source without bars. Asked on the thread that opens the output.
    virtual std::shared_ptr<const BeatMap> PlayingBeatMap() const;
    // For a device that plays more than the sound: a source that knows what its frames hold
    // (the click track) pushes its marks into `marks` from now on, from Read; null stops it.
    // Called while no thread reads the source; the ring must outlive the source or be taken
    // back with null. Others ignore it, filters pass it on.
    virtual void SetTrackMarks(TrackMarkRing* marks);
    // For a device that follows an outside transport: the next Read plays what belongs at the
    // point (its first frame is the point's frame). Returns the frame of the source's own bar
    // layout where it now stands, or nothing when the source cannot move (the default). The
    // reading thread's; it may allocate, unlike Read.
    virtual std::optional<std::int64_t> Relocate(const TransportPoint& point);

    std::int32_t SampleRate() const { return sampleRate_; }
    std::uint8_t Channels() const { return channels_; }
    // The largest absolute internal sample value the source can produce.
    std::int32_t Peak() const { return peak_; }
    SourceStatus Status() const { return status_; }
    bool IsUsable() const { return status_ == kSourceUsable; }

protected:
    void SetStatus(SourceStatus status) { status_ = status; }
    void SetPeak(std::int32_t peak) { peak_ = peak; }

private:
    friend class SourceRef;

    std::int32_t sampleRate_;
    std::uint8_t channels_;
    std::int32_t peak_;
    SourceStatus status_ = kSourceUsable;
    // Atomic because the engine on the UI thread and the player's feeder share sources.
    std::atomic<std::int32_t> referenceCount_{0};
};

// A counted reference to a source. Never null: a default one, or one that was reset, holds
// a fresh empty placeholder (an LSilentSource with status 1).
class SourceRef {
public:
    SourceRef();
    explicit SourceRef(std::unique_ptr<LSoundSource> source);
    SourceRef(const SourceRef& other);
    SourceRef& operator=(const SourceRef& other);
    ~SourceRef();

    // Releases the held source and holds a fresh empty placeholder instead.
    void Reset();

    LSoundSource* get() const { return source_; }
    LSoundSource* operator->() const { return source_; }
    LSoundSource& operator*() const { return *source_; }

    // The empty-source factory: a new LSilentSource with status 1.
    static SourceRef Empty();

private:
    static void Acquire(LSoundSource* source);
    static void Release(LSoundSource* source);

    LSoundSource* source_;
};

// Builds a source of type T and returns its first reference.
template <class T, class... Args>
SourceRef MakeSource(Args&&... args) {
    return SourceRef(std::make_unique<T>(std::forward<Args>(args)...));
}

// Silence: 11025 Hz, mono, length 0. The empty placeholder, and what a failed open yields.
class LSilentSource : public LSoundSource {
public:
    explicit LSilentSource(SourceStatus status = kSourceEmpty);

    void Read(Sample* out, std::int32_t frames) override;
    std::int32_t GetPosition() override { return 0; }
    std::int32_t GetLength() override { return 0; }
};

// Base of every source that wraps another: takes the inner source's rate, channels and peak,
// forwards position, length, seek and queries to it, and carries status 2 over an unusable one.
class LFilterSource : public LSoundSource {
public:
    explicit LFilterSource(SourceRef inner);

    std::int32_t GetPosition() override;
    std::int32_t GetLength() override;
    void Seek(std::int32_t frame) override;
    bool Query(std::int32_t code, std::int32_t& value) override;
    std::shared_ptr<const BeatMap> PlayingBeatMap() const override;
    void SetTrackMarks(TrackMarkRing* marks) override;
    std::optional<std::int64_t> Relocate(const TransportPoint& point) override;

protected:
    LSoundSource& Inner() const { return *inner_; }
    const SourceRef& InnerRef() const { return inner_; }

private:
    SourceRef inner_;
};

}  // namespace tactivo

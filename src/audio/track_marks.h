#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace tactivo {

// What happens at a frame of the track, for a device that plays the track as more than sound
// (notes and a clock beside the audio).
enum class TrackMarkKind : std::uint8_t { kAccent, kBeat, kClick, kSecondVoice, kClockPulse };

struct TrackMark {
    std::int64_t frame = 0;  // counted from the track's first frame
    TrackMarkKind kind = TrackMarkKind::kBeat;
    // The sound's level: 1 as recorded, 0 silent, above 1 raised; 0 for a clock pulse.
    float level = 0.0f;
};

// The marks of the track, from the source that renders it (the player's thread) to the device
// that plays it (its real-time callback): one producer and one consumer, neither ever waits,
// nothing allocates after construction. A full ring drops the mark and counts it.
class TrackMarkRing {
public:
    // How far ahead of what plays a source renders: the player's queue of 64 buffers of
    // 100 ms, the limiter's look-ahead (3/35 s) and a period. The click track checks that its
    // densest track fits (about 1500 marks).
    static constexpr double kMostQueuedSeconds = 6.6;
    static constexpr std::size_t kCapacity = 4096;

    // Producer. False when the ring is full: the mark is dropped and counted.
    bool Push(const TrackMark& mark);
    // Consumer: the oldest mark, or null; Pop takes it away.
    const TrackMark* Peek();
    void Pop();
    // Any thread: the marks pushed before this call are forgotten (the queued audio they
    // belonged to was thrown away); the consumer skips them at its next Peek.
    void Reset();

    std::uint64_t Dropped() const { return dropped_.load(std::memory_order_relaxed); }

private:
    std::array<TrackMark, kCapacity> marks_{};
    alignas(64) std::atomic<std::size_t> head_{0};  // the consumer's
    alignas(64) std::atomic<std::size_t> tail_{0};  // the producer's
    alignas(64) std::atomic<std::size_t> forgetBefore_{0};
    std::atomic<std::uint64_t> dropped_{0};
};

}  // namespace tactivo

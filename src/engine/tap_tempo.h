#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace tactivo {

// A tempo from taps: the average of the intervals between the last taps, once there are two.
// A pause of 2 seconds or more since the last tap starts afresh.
class TapTempo {
public:
    static constexpr std::size_t kMaxTaps = 8;
    static constexpr std::uint32_t kPauseMs = 2000;

    // A tap at a tick count; the tempo the taps so far give (beats per minute, rounded,
    // not clamped), or nothing for a first tap.
    std::optional<std::int32_t> Tap(std::uint32_t nowMs);

private:
    std::array<std::uint32_t, kMaxTaps> tapsMs_{};  // a ring of the last taps
    std::size_t count_ = 0;                          // taps in the ring
    std::size_t next_ = 0;                           // where the next tap goes
};

}  // namespace tactivo

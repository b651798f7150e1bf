#pragma once

#include <cstdint>

namespace tactivo {

// Milliseconds of the monotonic clock, wrapping at 2^32 (about 49.7 days).
// Differences of two tick counts are meaningful as uint32 subtraction.
std::uint32_t TickCount();

// The tick count of a monotonic time given in seconds and nanoseconds.
std::uint32_t TickCountOf(std::int64_t seconds, std::int64_t nanoseconds);

// Milliseconds from `earlier` to `later`, correct across one wrap.
constexpr std::uint32_t TicksBetween(std::uint32_t earlier, std::uint32_t later) {
    return later - earlier;
}

// Milliseconds since `start`, or 0 while `start` still lies ahead (a moment announced before it
// happens, such as the first frame of a playback heard only after the output's latency). A gap
// of more than half the range counts as lying ahead.
constexpr std::uint32_t TicksSince(std::uint32_t start, std::uint32_t now) {
    const std::uint32_t gap = now - start;
    return gap > 0x7FFFFFFFu ? 0 : gap;
}

}  // namespace tactivo

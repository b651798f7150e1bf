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

}  // namespace tactivo

/*
 * Gives the monotonic clock as a 32-bit millisecond count.
 */
#include "base/tick_count.h"

#include <time.h>

namespace tactivo {

std::uint32_t TickCountOf(std::int64_t seconds, std::int64_t nanoseconds) {
    const auto ms = static_cast<std::uint64_t>(seconds) * 1000u +
                    static_cast<std::uint64_t>(nanoseconds / 1000000);
    // Keeps the low 32 bits: 4294968 s is 4294968000 ms and becomes 704.
    return static_cast<std::uint32_t>(ms);
}

std::uint32_t TickCount() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return TickCountOf(now.tv_sec, now.tv_nsec);
}

}  // namespace tactivo

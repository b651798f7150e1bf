#pragma once

#include <cstdint>
#include <limits>

namespace tactivo {

// Positions are int32 frames; a seek near the top of the range followed by a read must not
// overflow, so position arithmetic saturates.
inline std::int32_t ClampToInt32(std::int64_t value) {
    if (value > std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value < std::numeric_limits<std::int32_t>::min()) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

// Whole milliseconds that `frames` last at `rateHz`, truncated; 0 for a rate of 0 or less.
// Split into seconds and remainder so the product stays small.
inline std::int32_t FramesToMilliseconds(std::int64_t frames, std::int32_t rateHz) {
    if (rateHz <= 0) return 0;
    return ClampToInt32((frames / rateHz) * 1000 + (frames % rateHz) * 1000 / rateHz);
}

}  // namespace tactivo

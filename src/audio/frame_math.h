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

}  // namespace tactivo

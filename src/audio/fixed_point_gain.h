#pragma once

#include <cstdint>

namespace tactivo {

// 8.24 fixed point, the gain format of the audio path: 16777216 is a gain of 1.
inline constexpr std::int32_t kUnityGain824 = 1 << 24;

// Q9 fixed point, the per-sound level stage's format: 512 is a gain of 1.
inline constexpr std::int32_t kUnityGainQ9 = 512;

}  // namespace tactivo

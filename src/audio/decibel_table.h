#pragma once

#include <cstdint>

#include "audio/fixed_point_gain.h"

namespace tactivo {

// The 8.24 gain of a level in whole decibels: 10^(level / 20) rounded, saturating at
// 2147483647 (from +43 dB on); -127 and -128 are silence. The table is built once, on first use.
std::int32_t DecibelGain(std::int8_t levelDb);

}  // namespace tactivo

#pragma once

#include <cstdint>

namespace tactivo {

// The device volume (0..65535, one channel) for a master level. Equal steps of 1424 from -47
// to -2, no decibel law; -48 and below give 1 rather than 0, -1 and above full volume.
std::uint16_t MasterLevelVolume(std::int8_t level);

}  // namespace tactivo

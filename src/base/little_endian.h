#pragma once

#include <cstdint>

namespace tactivo {

// Little-endian fields read from a byte buffer (RIFF headers, codec blocks).
constexpr std::uint16_t Le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

constexpr std::int16_t LeInt16(const std::uint8_t* p) { return static_cast<std::int16_t>(Le16(p)); }

constexpr std::uint32_t Le32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}

}  // namespace tactivo

#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace tactivo {

// A scrambled library file (".vq"): a 15-byte header, whose content is never read, then the
// payload with every byte combined by exclusive-or with the library's scramble byte.

inline constexpr std::size_t kScrambleHeaderBytes = 15;
// What this program writes as the header.
inline constexpr std::string_view kScrambleHeader = "TactivoScramble";
static_assert(kScrambleHeader.size() == kScrambleHeaderBytes);

// The byte a library uses unless it is set otherwise.
inline constexpr std::uint8_t kDefaultScrambleByte = 0xA5;

// Scrambles or unscrambles in place: the same operation both ways.
void ScrambleBytes(std::span<std::uint8_t> bytes, std::uint8_t scrambleByte);

// Writes the payload of `source`, unscrambled, to `target`, replacing it. The target appears
// only once complete; false (and no target) when the source cannot be read or the target
// written. A source of 15 bytes or fewer gives an empty target.
bool UnscrambleFile(const std::filesystem::path& source, const std::filesystem::path& target,
                    std::uint8_t scrambleByte);

// The inverse, for publishing: header, then `source` scrambled.
bool ScrambleFile(const std::filesystem::path& source, const std::filesystem::path& target,
                  std::uint8_t scrambleByte);

}  // namespace tactivo

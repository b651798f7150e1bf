#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bar_plan.h"

namespace tactivo {

// A song laid out as klick's tempo map files write it: one entry a line,
//   [label:] bars [beats/denominator] tempo [pattern] [volume]
// where the tempo always counts quarter notes a minute.

inline constexpr double kMinMapTempo = 1.0;
inline constexpr double kMaxMapTempo = 1000.0;
inline constexpr std::int64_t kMaxMapBars = 100000;  // a line's bars; about days of music
inline constexpr std::int32_t kMaxMapDenominator = 64;
inline constexpr double kMaxMapVolume = 2.0;

enum class MapTempoKind : std::uint8_t {
    kSteady,   // T
    kGradual,  // T1-T2 over the whole entry
    kPerBeat,  // T1,T2,...: one a beat
};

struct TempoMapEntry {
    std::string label;  // empty: none
    std::int64_t bars = 1;
    std::int32_t beats = 4;
    std::int32_t denominator = 4;
    MapTempoKind kind = MapTempoKind::kSteady;
    std::vector<double> tempi;  // quarter notes a minute: 1 steady, 2 gradual, bars x beats per beat
    std::vector<BeatMark> marks;  // one a beat: the pattern, or X then x
    double volume = 1.0;          // 0..2, scales the entry's sounds
    std::int32_t line = 0;        // in the file, from 1

    std::int64_t Beats() const { return bars * beats; }
    // The tempo beat i of the entry (0 .. Beats() - 1) starts at.
    double TempoAtBeat(std::int64_t i) const;
    // How long beat i lasts, in seconds (long double: a long map adds up many of them).
    long double BeatSeconds(std::int64_t i) const;
};

struct TempoMap {
    std::vector<TempoMapEntry> entries;

    // The first entry of that label, compared exactly; nothing when none has it.
    std::optional<std::size_t> EntryLabelled(std::string_view label) const;
    // The entry that the bar (counted from the map's first bar, or from entry first) falls in.
    std::size_t EntryOfBar(std::int64_t bar, std::size_t first = 0) const;
    // The exact length from the start of entry first to the end, in seconds.
    long double Seconds(std::size_t first = 0) const;
};

// A map, or the one-line message "NAME:LINE: what was expected" (or "NAME: ..." for the file).
struct TempoMapParse {
    std::optional<TempoMap> map;
    std::string error;
};

// fileName names the text in messages, as the user gave it.
TempoMapParse ParseTempoMap(std::string_view text, std::string_view fileName);
// Reads and parses the file; a file that cannot be read is an error like any other.
TempoMapParse ReadTempoMap(const std::filesystem::path& path);

}  // namespace tactivo

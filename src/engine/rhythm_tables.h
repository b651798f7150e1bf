#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tactivo {

// The rhythm vocabulary shared by the front panel, the presets and the engine. Lists and
// preset records store measures and subdivisions by their index into these tables.

inline constexpr std::int32_t kMinTempo = 10;   // beats per minute
inline constexpr std::int32_t kMaxTempo = 280;  // beats per minute
inline constexpr std::int32_t kDefaultTempo = 92;
inline constexpr std::int32_t kDefaultMeasureIndex = 3;      // "4"
inline constexpr std::int32_t kDefaultSubdivisionIndex = 0;  // "None"

// Requested tempi outside the range are pulled to its nearer edge, never rejected.
constexpr std::int32_t ClampTempo(std::int32_t bpm) {
    return bpm < kMinTempo ? kMinTempo : (bpm > kMaxTempo ? kMaxTempo : bpm);
}

enum MeasureMark : std::int32_t {
    kMarkEnd = 0,     // the pattern stops here
    kMarkAccent = 1,  // plays the accent sound
    kMarkBeat = 2,    // plays the beat sound
};

inline constexpr std::int32_t kMeasurePatternMarks = 8;

struct MeasureEntry {
    std::u16string_view name;
    // The beats of one measure in order, ending at the first kMarkEnd or after 8 marks.
    // All kMarkEnd for "None": no accents at all.
    std::array<MeasureMark, kMeasurePatternMarks> pattern;
};

inline constexpr std::int32_t kMeasureCount = 12;
extern const std::array<MeasureEntry, kMeasureCount> MeasureTable;

// Index i means i + 1 evenly spaced clicks per beat.
inline constexpr std::int32_t kSubdivisionCount = 8;
extern const std::array<std::u16string_view, kSubdivisionCount> SubdivisionTable;

struct TempoMarking {
    std::u16string_view name;
    std::int32_t fromBpm;  // inclusive
    std::int32_t toBpm;    // inclusive
};

inline constexpr std::int32_t kTempoMarkingCount = 8;
extern const std::array<TempoMarking, kTempoMarkingCount> TempoMarkingTable;

// Empty for an index outside the table.
std::u16string_view MeasureName(std::int32_t index);
std::u16string_view SubdivisionName(std::int32_t index);

// The first marking whose range holds the tempo; "Largo" when none does (so also below 40).
std::u16string_view TempoMarkingName(std::int32_t bpm);

}  // namespace tactivo

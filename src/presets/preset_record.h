#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/practice_setup.h"

namespace tactivo {

class RecordFile;

// A preset is a record of the folder "UserPreset": its Name (the record name is a number given
// at the first write and never changes), then MeasureIndex, Tempo and Subdiv, written in that
// order. Missing keys read as the defaults below. A practice follows them: Practice=1 and the
// practice's keys; a record without Practice=1 (one of an earlier version) holds none.
inline constexpr std::u16string_view kPresetTempoKey = u"Tempo";
inline constexpr std::u16string_view kPresetMeasureKey = u"MeasureIndex";
inline constexpr std::u16string_view kPresetSubdivisionKey = u"Subdiv";
inline constexpr std::u16string_view kPresetPracticeKey = u"Practice";
inline constexpr std::int32_t kPresetDefaultTempo = 100;
inline constexpr std::int32_t kPresetDefaultMeasureIndex = 0;
inline constexpr std::int32_t kPresetDefaultSubdivisionIndex = 0;

// The rhythm a preset holds, as stored: a file edited by hand may hold any numbers.
struct PresetValues {
    PresetValues() = default;
    // A rhythm, with a practice or without one.
    PresetValues(std::int32_t tempo, std::int32_t measureIndex, std::int32_t subdivisionIndex,
                 std::optional<PracticeSetup> practice = std::nullopt)
        : tempo(tempo), measureIndex(measureIndex), subdivisionIndex(subdivisionIndex),
          practice(std::move(practice)) {}

    std::int32_t tempo = kPresetDefaultTempo;  // beats per minute
    std::int32_t measureIndex = kPresetDefaultMeasureIndex;
    std::int32_t subdivisionIndex = kPresetDefaultSubdivisionIndex;
    std::optional<PracticeSetup> practice;  // into range when read
};

// The folder "UserPreset" of the data folder, created when missing.
std::filesystem::path PresetFolder();

PresetValues ReadPresetValues(const RecordFile& record);
// Sets Name, MeasureIndex, Tempo and Subdiv, in that order, then the practice: its keys, or
// Practice=0 where a practice was stored before and none is now.
void WritePreset(RecordFile& record, std::u16string_view name, const PresetValues& values);

// One stored preset.
struct PresetSummary {
    std::u16string recordName;  // "1", "2", ...
    std::u16string name;
    PresetValues values;
};
// The short summary of a preset's practice ("count-in 1 · 80→120 +5/4"); empty without one.
std::u16string PresetPracticeSummary(const PresetValues& values);

// Every stored preset, in name order (A-Z folded), equal names by record number.
std::vector<PresetSummary> ListPresets();

// What applying a preset sets: the tempo always; an index only when it lies in its table.
struct PresetToApply {
    std::int32_t tempo = kPresetDefaultTempo;
    std::optional<std::int32_t> measureIndex;
    std::optional<std::int32_t> subdivisionIndex;
    std::optional<PracticeSetup> practice;  // none: no practice, a running one turned off
};
PresetToApply PresetToApplyFrom(const PresetValues& values);
// Reads the preset of that record name; one that cannot be read gives the defaults.
PresetToApply ReadPresetToApply(std::u16string_view recordName);

}  // namespace tactivo

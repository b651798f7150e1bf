/*
 * Converts presets between their records and the values the program works with, and lists them for
 * display. Reading substitutes defaults for missing keys, while table indexes are range-checked
 * only when a preset is prepared for applying. Practice settings are optional and count only when
 * a marker key in the record is 1. Writing keeps to the same marker, so a record that once held
 * practice settings can go back to having none.
 */
#include "presets/preset_record.h"

#include <algorithm>

#include "engine/rhythm_tables.h"
#include "presets/record_names.h"
#include "settings/data_folder.h"
#include "settings/record_file.h"

namespace tactivo {
namespace {

// Valid indexes run from 0 to count - 1, so both -1 and count are refused.
bool InTable(std::int32_t index, std::int32_t count) { return index >= 0 && index < count; }

}  // namespace

std::filesystem::path PresetFolder() { return DataSubfolder(kUserPresetFolder); }

PresetValues ReadPresetValues(const RecordFile& record) {
    PresetValues values;
    values.tempo = record.GetInt(kPresetTempoKey, kPresetDefaultTempo);
    values.measureIndex = record.GetInt(kPresetMeasureKey, kPresetDefaultMeasureIndex);
    values.subdivisionIndex = record.GetInt(kPresetSubdivisionKey, kPresetDefaultSubdivisionIndex);
    if (record.GetInt(kPresetPracticeKey, 0) == 1) {
        PracticeSetup practice;
        // The key tables pair a key name with a pointer to the member it fills, so reading and
        // writing share one list. The member's present value is passed as the default, so a
        // missing key keeps what PracticeSetup starts with.
        for (const PracticeKey& key : kPracticeIntKeys) practice.*key.field = record.GetInt(key.name, practice.*key.field);
        for (const PracticeFlagKey& key : kPracticeFlagKeys) practice.*key.field = record.GetInt(key.name, 0) == 1;
        practice.pattern = record.GetText(kPracticePatternKey);
        practice.polySound = record.GetText(kPracticePolySoundKey);
        // Comes after all the fields are read, since the stored numbers are taken from the record
        // unchecked.
        practice.Clamp();
        values.practice = practice;
    }
    return values;
}

void WritePreset(RecordFile& record, std::u16string_view name, const PresetValues& values) {
    // Works on a record that the caller has opened and does not close it, so storing the result is
    // left to the caller. The old marker is read before anything can overwrite it.
    const bool hadPractice = record.GetInt(kPresetPracticeKey, 0) == 1;
    record.SetText(kRecordNameKey, name);
    record.SetInt(kPresetMeasureKey, values.measureIndex);
    record.SetInt(kPresetTempoKey, values.tempo);
    record.SetInt(kPresetSubdivisionKey, values.subdivisionIndex);
    // Old practice keys may stay in the record; with the marker at 0 ReadPresetValues skips them.
    // A record that was never marked does not get the key at all.
    if (!values.practice) {
        // The record has no way to drop keys: the marker says the rest no longer counts.
        if (hadPractice) record.SetInt(kPresetPracticeKey, 0);
        return;
    }
    record.SetInt(kPresetPracticeKey, 1);
    for (const PracticeKey& key : kPracticeIntKeys) record.SetInt(key.name, (*values.practice).*key.field);
    for (const PracticeFlagKey& key : kPracticeFlagKeys) record.SetInt(key.name, (*values.practice).*key.field ? 1 : 0);
    record.SetText(kPracticePatternKey, values.practice->pattern);
    record.SetText(kPracticePolySoundKey, values.practice->polySound);
}

std::u16string PresetPracticeSummary(const PresetValues& values) {
    if (!values.practice) return {};
    const auto beats = static_cast<std::int32_t>(MeasureMarks(values.measureIndex).size());
    return values.practice->Summary(values.tempo, beats);
}

std::vector<PresetSummary> ListPresets() {
    std::vector<PresetSummary> presets;
    RecordFolderIterator records(PresetFolder());
    while (records.Next()) {
        const RecordFile& record = records.Record();
        presets.push_back({record.Name(), record.GetText(kRecordNameKey), ReadPresetValues(record)});
    }
    // The record name is passed along with the shown name, so entries that share a name can still
    // be told apart in the ordering.
    std::sort(presets.begin(), presets.end(), [](const PresetSummary& a, const PresetSummary& b) {
        return ListedBefore(a.name, a.recordName, b.name, b.recordName);
    });
    return presets;
}

PresetToApply PresetToApplyFrom(const PresetValues& values) {
    PresetToApply apply;
    apply.tempo = values.tempo;
    // An index outside its table is not copied, so the field keeps the initial value that
    // PresetToApply gives it. The tempo is taken over as it is.
    if (InTable(values.measureIndex, kMeasureCount)) apply.measureIndex = values.measureIndex;
    if (InTable(values.subdivisionIndex, kSubdivisionCount)) {
        apply.subdivisionIndex = values.subdivisionIndex;
    }
    apply.practice = values.practice;
    return apply;
}

PresetToApply ReadPresetToApply(std::u16string_view recordName) {
    RecordFile record;
    record.Open(PresetFolder(), recordName);  // unreadable: the defaults apply
    const PresetToApply apply = PresetToApplyFrom(ReadPresetValues(record));
    record.Close();
    return apply;
}

}  // namespace tactivo

#include "presets/preset_record.h"

#include <algorithm>

#include "engine/rhythm_tables.h"
#include "presets/record_names.h"
#include "settings/data_folder.h"
#include "settings/record_file.h"

namespace tactivo {
namespace {

bool InTable(std::int32_t index, std::int32_t count) { return index >= 0 && index < count; }

}  // namespace

std::filesystem::path PresetFolder() { return DataSubfolder(kUserPresetFolder); }

PresetValues ReadPresetValues(const RecordFile& record) {
    PresetValues values;
    values.tempo = record.GetInt(kPresetTempoKey, kPresetDefaultTempo);
    values.measureIndex = record.GetInt(kPresetMeasureKey, kPresetDefaultMeasureIndex);
    values.subdivisionIndex = record.GetInt(kPresetSubdivisionKey, kPresetDefaultSubdivisionIndex);
    return values;
}

void WritePreset(RecordFile& record, std::u16string_view name, const PresetValues& values) {
    record.SetText(kRecordNameKey, name);
    record.SetInt(kPresetMeasureKey, values.measureIndex);
    record.SetInt(kPresetTempoKey, values.tempo);
    record.SetInt(kPresetSubdivisionKey, values.subdivisionIndex);
}

std::vector<PresetSummary> ListPresets() {
    std::vector<PresetSummary> presets;
    RecordFolderIterator records(PresetFolder());
    while (records.Next()) {
        const RecordFile& record = records.Record();
        presets.push_back({record.Name(), record.GetText(kRecordNameKey), ReadPresetValues(record)});
    }
    std::sort(presets.begin(), presets.end(), [](const PresetSummary& a, const PresetSummary& b) {
        return ListedBefore(a.name, a.recordName, b.name, b.recordName);
    });
    return presets;
}

PresetToApply PresetToApplyFrom(const PresetValues& values) {
    PresetToApply apply;
    apply.tempo = values.tempo;
    if (InTable(values.measureIndex, kMeasureCount)) apply.measureIndex = values.measureIndex;
    if (InTable(values.subdivisionIndex, kSubdivisionCount)) {
        apply.subdivisionIndex = values.subdivisionIndex;
    }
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

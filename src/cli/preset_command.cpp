#include <cstdio>

#include "base/event_loop.h"
#include "cli/cli_status.h"
#include "cli/commands.h"
#include "cli/rhythm_names.h"
#include "cli/list_field.h"
#include "cli/stored_records.h"
#include "engine/engine_settings.h"
#include "engine/event_loop_window.h"
#include "engine/metronome_engine.h"
#include "engine/rhythm_tables.h"
#include "presets/preset_record.h"
#include "presets/preset_rules.h"
#include "presets/record_names.h"
#include "settings/record_file.h"
#include "settings/setting.h"
#include "base/text_encoding.h"

namespace tactivo::cli {
namespace {

int List() {
    for (const PresetSummary& preset : ListPresets()) {
        std::printf("%s\t%d\t%s\t%s\t%s\n", ListField(preset.name).c_str(), preset.values.tempo,
                    ListField(MeasureName(preset.values.measureIndex)).c_str(),
                    ListField(SubdivisionName(preset.values.subdivisionIndex)).c_str(),
                    ListField(preset.recordName).c_str());
    }
    return kExitOk;
}

// The options given on top of values; false when a name was unknown (and said so).
bool TakeOptions(const RecordCommand& command, PresetValues& values) {
    if (command.tempoText) values.tempo = TempoFromField(Utf16FromUtf8(*command.tempoText));
    if (command.measureName) {
        const std::optional<std::int32_t> index = MeasureNamed(*command.measureName);
        if (!index) return false;
        values.measureIndex = *index;
    }
    if (command.subdivisionName) {
        const std::optional<std::int32_t> index = SubdivisionNamed(*command.subdivisionName);
        if (!index) return false;
        values.subdivisionIndex = *index;
    }
    return true;
}

int Store(std::u16string_view oldName, std::u16string_view name, const PresetValues& values) {
    return ReportSaved(SavePreset(oldName, PresetEntry{name, values}), "preset", PresetFolder());
}

// As the Save command takes the front panel's rhythm.
PresetValues StoredRhythm() {
    return PresetValues{ReadSetting(kTempoSetting), ReadSetting(kMeasureSetting),
                        ReadSetting(kSubDivSetting)};
}

int Apply(const RecordCommand&, const std::u16string& recordName) {
    // The desktop program's engine, which stores what it is set to.
    EventLoop loop;
    EventLoopWindow window(loop);
    MetronomeEngine engine(loop, StoredSettings::kWriteChanges);
    engine.Attach(window);  // the stored rhythm, so that only changes are stored
    ApplyPresetRhythm(engine, ReadPresetToApply(recordName));
    engine.Detach();
    return kExitOk;
}

constexpr StoredRecordKind<PresetValues> kPresets{
    "preset", List, PresetRecordNamed, DeletePresetNamed, PresetFolder, ReadPresetValues,
    StoredRhythm, TakeOptions, Store, Apply};

}  // namespace

int RunPreset(const CommandLine& line) { return RunRecordCommand(kPresets, line.record); }

}  // namespace tactivo::cli

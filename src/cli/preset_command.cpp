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
    const SaveResult saved = SavePreset(oldName, PresetEntry{name, values});
    if (saved.refusal) return Report(kExitBadInput, Utf8FromUtf16(saved.refusal->message));
    if (saved.recordName.empty()) {
        return Report(kExitFailed, "could not write the preset in '" + PresetFolder().string() + "'");
    }
    std::printf("%s\n", Utf8FromUtf16(saved.recordName).c_str());
    return kExitOk;
}

int Save(const RecordCommand& command) {
    // As the Save command takes the front panel's rhythm.
    PresetValues values{ReadSetting(kTempoSetting), ReadSetting(kMeasureSetting),
                        ReadSetting(kSubDivSetting)};
    if (!TakeOptions(command, values)) return kExitBadInput;
    return Store(u"", Utf16FromUtf8(command.name), values);
}

int Change(const RecordCommand& command) {
    const std::optional<std::u16string> recordName = PresetRecordNamed(command.name);
    if (!recordName) return kExitBadInput;
    RecordFile record;
    record.Open(PresetFolder(), *recordName);
    const std::u16string storedName = record.GetText(kRecordNameKey);
    PresetValues values = ReadPresetValues(record);
    record.Close();
    if (!TakeOptions(command, values)) return kExitBadInput;
    const std::u16string name = command.newName ? Utf16FromUtf8(*command.newName) : storedName;
    return Store(storedName, name, values);
}

int Apply(const RecordCommand& command) {
    const std::optional<std::u16string> recordName = PresetRecordNamed(command.name);
    if (!recordName) return kExitBadInput;
    // The desktop program's engine, which stores what it is set to.
    EventLoop loop;
    EventLoopWindow window(loop);
    MetronomeEngine engine(loop, StoredSettings::kWriteChanges);
    engine.Attach(window);  // the stored rhythm, so that only changes are stored
    ApplyPresetRhythm(engine, ReadPresetToApply(*recordName));
    engine.Detach();
    return kExitOk;
}

}  // namespace

int RunPreset(const CommandLine& line) {
    const RecordCommand& command = line.record;
    switch (command.action) {
        case RecordAction::kList: return List();
        case RecordAction::kSave: return Save(command);
        case RecordAction::kChange: return Change(command);
        case RecordAction::kApply: return Apply(command);
        case RecordAction::kDelete: return DeletePresetNamed(command.name);
        case RecordAction::kNone: break;
    }
    return Report(kExitBadInput, "preset needs an action");
}

}  // namespace tactivo::cli

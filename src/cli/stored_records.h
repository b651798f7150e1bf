#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/text_encoding.h"
#include "cli/cli_status.h"
#include "cli/command_line.h"
#include "presets/entry_refusal.h"
#include "presets/preset_record.h"
#include "presets/record_names.h"
#include "settings/record_file.h"

namespace tactivo {
class MetronomeEngine;
}

namespace tactivo::cli {

// The record name of the stored preset, sound scheme or setlist of that name (any capitals of A-Z).
// When there is none, prints so and gives nothing.
std::optional<std::u16string> PresetRecordNamed(const std::string& name);
std::optional<std::u16string> SchemeRecordNamed(const std::string& name);
std::optional<std::u16string> SetlistRecordNamed(const std::string& name);

// Deletes the stored preset, sound scheme or setlist of that name; an exit status, the failure said.
int DeletePresetNamed(const std::string& name);
int DeleteSchemeNamed(const std::string& name);
int DeleteSetlistNamed(const std::string& name);

// Sets the preset's rhythm through the engine's setters, as the front panel applies a preset.
void ApplyPresetRhythm(MetronomeEngine& engine, const PresetToApply& preset);

// The end of a save or change: the record's name on standard output, or the refusal or the
// failure said ("could not write the <what> in '<folder>'"); an exit status.
int ReportSaved(const SaveResult& saved, const char* what, const std::filesystem::path& folder);

// What "preset" and "scheme" differ in; the shape of their actions is RunRecordCommand's.
template <typename Values>
struct StoredRecordKind {
    const char* command;  // "preset", "scheme"
    int (*list)();
    std::optional<std::u16string> (*recordNamed)(const std::string& name);
    int (*deleteNamed)(const std::string& name);
    std::filesystem::path (*folder)();
    Values (*read)(const RecordFile& record);
    Values (*fresh)();  // what save starts from before the options
    // The command's options on top of values; false when one was refused (and said so).
    bool (*takeOptions)(const RecordCommand& command, Values& values);
    int (*store)(std::u16string_view oldName, std::u16string_view name, const Values& values);
    int (*apply)(const RecordCommand& command, const std::u16string& recordName);
};

template <typename Values>
int ChangeRecord(const StoredRecordKind<Values>& kind, const RecordCommand& command) {
    const std::optional<std::u16string> recordName = kind.recordNamed(command.name);
    if (!recordName) return kExitBadInput;
    RecordFile record;
    record.Open(kind.folder(), *recordName);
    const std::u16string storedName = record.GetText(kRecordNameKey);
    Values values = kind.read(record);
    record.Close();
    if (!kind.takeOptions(command, values)) return kExitBadInput;
    const std::u16string name = command.newName ? Utf16FromUtf8(*command.newName) : storedName;
    return kind.store(storedName, name, values);
}

template <typename Values>
int RunRecordCommand(const StoredRecordKind<Values>& kind, const RecordCommand& command) {
    switch (command.action) {
        case RecordAction::kList: return kind.list();
        case RecordAction::kSave: {
            Values values = kind.fresh();
            if (!kind.takeOptions(command, values)) return kExitBadInput;
            return kind.store(u"", Utf16FromUtf8(command.name), values);
        }
        case RecordAction::kChange: return ChangeRecord(kind, command);
        case RecordAction::kApply: {
            const std::optional<std::u16string> recordName = kind.recordNamed(command.name);
            if (!recordName) return kExitBadInput;
            return kind.apply(command, *recordName);
        }
        case RecordAction::kDelete: return kind.deleteNamed(command.name);
        case RecordAction::kNone: break;
    }
    return Report(kExitBadInput, std::string(kind.command) + " needs an action");
}

}  // namespace tactivo::cli

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/event_loop.h"
#include "cli/cli_status.h"
#include "cli/commands.h"
#include "cli/rhythm_names.h"
#include "cli/list_field.h"
#include "cli/sound_refusal.h"
#include "engine/practice_setup.h"
#include "engine/usable_sound.h"
#include "cli/stored_records.h"
#include "engine/engine_settings.h"
#include "engine/event_loop_window.h"
#include "engine/metronome_engine.h"
#include "engine/rhythm_tables.h"
#include "presets/preset_record.h"
#include "presets/preset_rules.h"
#include "presets/record_names.h"
#include "settings/record_file.h"
#include "settings/registry_hive.h"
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

// Swing needs an even subdivision, and a second voice's own sound the check every sound
// passes; false when the typed practice fails (and said so).
bool PracticeFits(const PracticeRequest& typed, std::int32_t subdivisions) {
    if (typed.Given("--swing") && typed.options.swingPercent != kStraightSwing && !SwingApplies(subdivisions)) {
        Report(kExitBadInput, "'--swing " + std::to_string(typed.options.swingPercent) +
                                  "' needs an even subdivision (2, 4, 6 or 8)");
        return false;
    }
    if (typed.polySoundFile) {
        if (const SoundCheck check = CheckSound(Utf16FromBytes(*typed.polySoundFile)); !check.usable) {
            RefuseSound("--poly-sound", *typed.polySoundFile, check);
            return false;
        }
    }
    return true;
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
    if (!command.practice.Any() && !command.practice.polySoundFile && !command.practice.polyLevelDb) return true;
    if (!PracticeFits(command.practice, values.subdivisionIndex + 1)) return false;
    const PracticeSetup practice = PracticeSetupWith(command.practice, values.practice.value_or(PracticeSetup{}));
    // A practice with nothing left on is none.
    values.practice.reset();
    if (practice.AnythingOn()) values.practice = practice;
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

int Apply(const RecordCommand& command, const std::u16string& recordName) {
    const PresetToApply preset = ReadPresetToApply(recordName);
    if (!PracticeFits(command.practice, preset.subdivisionIndex.value_or(0) + 1)) return kExitBadInput;
    // The desktop program's engine, which stores what it is set to.
    EventLoop loop;
    EventLoopWindow window(loop);
    MetronomeEngine engine(loop, StoredSettings::kWriteChanges);
    engine.Attach(window);  // the stored rhythm, so that only changes are stored
    ApplyPresetRhythm(engine, preset);
    // The engine stores what changed but cannot say whether that worked: store the rhythm it
    // took once more, here, where a failure can be told.
    const bool stored = WriteSetting(kMeasureSetting, engine.GetMeasure()) &&
                        WriteSetting(kSubDivSetting, engine.GetSubdivision()) &&
                        WriteSetting(kTempoSetting, engine.GetTempo());
    const int error = errno;
    engine.Detach();
    if (stored) {
        // The desktop's practice, as loading the preset there sets it.
        WritePracticeSetup(PracticeSetupWith(command.practice, PracticeAfterPreset(preset.practice, ReadPracticeSetup())));
        return kExitOk;
    }
    const std::filesystem::path hive = HivePath(HiveRoot::kCurrentUser);
    std::error_code ignored;
    // The store refuses a settings file that is no regular file without a system call failing.
    const bool oddFile = std::filesystem::exists(std::filesystem::symlink_status(hive, ignored)) &&
                         !std::filesystem::is_regular_file(hive, ignored);
    const std::string reason = oddFile ? "it is not a regular file" : std::strerror(error);
    return Report(kExitFailed, "could not store the preset '" + command.name + "' as the current rhythm in '" +
                                   hive.string() + "': " + reason);
}

constexpr StoredRecordKind<PresetValues> kPresets{
    "preset", List, PresetRecordNamed, DeletePresetNamed, PresetFolder, ReadPresetValues,
    StoredRhythm, TakeOptions, Store, Apply};

}  // namespace

int RunPreset(const CommandLine& line) {
    RecordCommand command = line.record;
    command.practice = line.run.practice;
    return RunRecordCommand(kPresets, command);
}

}  // namespace tactivo::cli

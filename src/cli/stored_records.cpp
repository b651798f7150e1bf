/*
 * Finds and deletes stored presets, sound schemes and setlists for the commands, reports the
 * outcome of a save and sets a preset's rhythm on the engine. The find and delete functions differ
 * just in the folder they look in and the word their messages use; two shared helpers do the work,
 * and deletion starts with the same lookup as finding. Messages are printed where the failure is
 * met, so callers only pass the status on.
 */
#include "cli/stored_records.h"

#include <cstring>

#include <cstdio>

#include "cli/cli_status.h"
#include "engine/metronome_engine.h"
#include "presets/record_names.h"
#include "presets/setlist_record.h"
#include "presets/sound_scheme_record.h"
#include "settings/record_file.h"
#include "base/text_encoding.h"

namespace tactivo::cli {
namespace {

std::optional<std::u16string> RecordNamed(const std::filesystem::path& folder, const std::string& name,
                                          const char* what) {
    // Stored names never have outer spaces; typed ones may.
    const std::u16string wanted(TrimSpaces(Utf16FromUtf8(name)));
    // The lookup fills this record; its record name, not the typed name, is what callers need to
    // open or delete it.
    RecordFile record;
    // A name of spaces alone is refused before the folder is searched.
    if (wanted.empty() || !FindRecordByName(folder, wanted, record)) {
        Report(kExitBadInput, std::string("no ") + what + " named '" + name + "'");
        return std::nullopt;
    }
    return record.Name();
}

int DeleteNamed(const std::filesystem::path& folder, const std::string& name, const char* what) {
    const std::optional<std::u16string> recordName = RecordNamed(folder, name, what);
    // An unknown name counts as bad input, while a record that is found but cannot be deleted
    // counts as a failure.
    if (!recordName) return kExitBadInput;
    if (!RecordFile::Delete(folder, *recordName)) {
        return Report(kExitFailed, std::string("could not delete the ") + what + " '" + name + "'");
    }
    return kExitOk;
}

constexpr const char* kPresetWord = "preset";
constexpr const char* kSchemeWord = "sound scheme";
constexpr const char* kSetlistWord = "setlist";

}  // namespace

int DeletePresetNamed(const std::string& name) { return DeleteNamed(PresetFolder(), name, kPresetWord); }

int DeleteSchemeNamed(const std::string& name) {
    return DeleteNamed(SoundSchemeFolder(), name, kSchemeWord);
}

int DeleteSetlistNamed(const std::string& name) { return DeleteNamed(SetlistFolder(), name, kSetlistWord); }

std::optional<std::u16string> SetlistRecordNamed(const std::string& name) {
    return RecordNamed(SetlistFolder(), name, kSetlistWord);
}

std::optional<std::u16string> PresetRecordNamed(const std::string& name) {
    return RecordNamed(PresetFolder(), name, kPresetWord);
}

std::optional<std::u16string> SchemeRecordNamed(const std::string& name) {
    return RecordNamed(SoundSchemeFolder(), name, kSchemeWord);
}

int ReportSaved(const SaveResult& saved, const char* what, const std::filesystem::path& folder) {
    if (saved.refusal) return Report(kExitBadInput, Utf8FromUtf16(saved.refusal->message));
    // With no refusal, an empty record name means that the write failed. The system's reason is
    // added only for a nonzero error, since strerror(0) would speak of success.
    if (saved.recordName.empty()) {
        const std::string reason = saved.error != 0 ? std::string(": ") + std::strerror(saved.error) : "";
        return Report(kExitFailed, std::string("could not write the ") + what + " in '" + folder.string() + "'" + reason);
    }
    std::printf("%s\n", Utf8FromUtf16(saved.recordName).c_str());
    return kExitOk;
}

// A preset that has no measure or subdivision leaves the engine's as it is; the tempo is set in
// either case.
void ApplyPresetRhythm(MetronomeEngine& engine, const PresetToApply& preset) {
    // As when attaching: the subdivision before the tempo, which then sets the frame counts.
    if (preset.measureIndex) engine.SetMeasure(*preset.measureIndex);
    if (preset.subdivisionIndex) engine.SetSubdivision(*preset.subdivisionIndex);
    engine.SetTempo(preset.tempo);
}

}  // namespace tactivo::cli

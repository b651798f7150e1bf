/*
 * Turns what the preset dialog holds into a stored preset, or into a refusal that names the field
 * to correct. SavePreset settles the name under the folder lock, then the tempo, and only then
 * fills the opened record and has CloseWritten put it on disk.
 */
#include "presets/preset_rules.h"

#include "base/text_limits.h"
#include "engine/rhythm_tables.h"
#include "presets/record_names.h"
#include "settings/record_file.h"
#include "settings/record_folder_lock.h"
#include "settings/setting_text.h"
#include "base/text_encoding.h"

namespace tactivo {

std::int32_t TempoFromField(std::u16string_view text) { return LeadingDecimalNumber(text); }

SaveResult SavePreset(std::u16string_view oldName, const PresetEntry& entry) {
    SaveResult result;
    // Cut first, trimmed second: a name that starts with 259 spaces ends up empty and is refused
    // as missing, whatever follows them.
    const std::u16string_view name = TrimSpaces(CutUtf16(entry.name, kMaxTextChars));
    if (name.empty()) {
        result.refusal = EntryRefusal{EntryField::kName, kPresetNameMissing};
        return result;
    }

    const std::filesystem::path folder = PresetFolder();
    RecordFolderLock lock;
    RecordFile record;
    if (!OpenRecordForEntry(folder, oldName, name, record, lock)) {
        result.refusal = EntryRefusal{EntryField::kName, kPresetNameTaken};
        return result;
    }

    if (entry.values.tempo < kMinTempo || entry.values.tempo > kMaxTempo) {
        // The record goes unchanged, so a new one leaves no file behind.
        result.refusal = EntryRefusal{EntryField::kTempo, kPresetTempoOutOfRange};
        return result;
    }

    WritePreset(record, name, entry.values);
    result.recordName = CloseWritten(record, result.error);
    return result;
}

}  // namespace tactivo

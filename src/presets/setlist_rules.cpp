/*
 * Saves and renames setlists through the shared named-record save, giving it a length check and a
 * writer; a rename is a save of the stored entries under a new name.
 */
#include "presets/setlist_rules.h"

#include "base/text_encoding.h"
#include "base/text_limits.h"
#include "presets/named_record_save.h"
#include "presets/record_names.h"
#include "settings/record_file.h"

namespace tactivo {

SaveResult SaveSetlist(std::u16string_view oldName, std::u16string_view name,
                       const std::vector<SetlistEntry>& entries) {
    return SaveNamedRecord(
        SetlistFolder(), oldName, name, {kSetlistNameMissing, kSetlistNameTaken},
        [&]() -> std::optional<EntryRefusal> {
            // 999 entries pass and 1000 are refused; the refusal is reported on the name field.
            if (entries.size() <= static_cast<std::size_t>(kMaxSetlistEntries)) return std::nullopt;
            return EntryRefusal{EntryField::kName, kSetlistTooLong};
        },
        [&](RecordFile& record, std::u16string_view trimmed) {
            // The targets are cut on a copy, so the caller's entries stay unchanged.
            std::vector<SetlistEntry> cut = entries;
            for (SetlistEntry& entry : cut) entry.target = CutUtf16(entry.target, kMaxTextChars);
            WriteSetlist(record, trimmed, cut);
        });
}

SaveResult RenameSetlist(std::u16string_view oldName, std::u16string_view newName) {
    const std::optional<SetlistSummary> setlist = FindSetlist(oldName);
    if (!setlist) return SaveResult{};  // gone meanwhile: nothing written
    // Passes the name as stored, whose capitals may differ from oldName.
    return SaveSetlist(setlist->name, newName, setlist->entries);
}

}  // namespace tactivo

#include "presets/setlist_rules.h"

#include "base/text_encoding.h"
#include "base/text_limits.h"
#include "presets/record_names.h"
#include "settings/record_file.h"
#include "settings/record_folder_lock.h"

namespace tactivo {

SaveResult SaveSetlist(std::u16string_view oldName, std::u16string_view name,
                       const std::vector<SetlistEntry>& entries) {
    SaveResult result;
    const std::u16string_view trimmed = TrimSpaces(CutUtf16(name, kMaxTextChars));
    if (trimmed.empty()) {
        result.refusal = EntryRefusal{EntryField::kName, kSetlistNameMissing};
        return result;
    }

    // Held until the record is written, so that no other copy takes the name in between.
    RecordFolderLock lock;
    RecordFile record;
    if (!OpenRecordForEntry(SetlistFolder(), oldName, trimmed, record, lock)) {
        result.refusal = EntryRefusal{EntryField::kName, kSetlistNameTaken};
        return result;
    }
    if (entries.size() > static_cast<std::size_t>(kMaxSetlistEntries)) {
        // The record goes unchanged, so a new one leaves no file behind.
        result.refusal = EntryRefusal{EntryField::kName, kSetlistTooLong};
        return result;
    }

    std::vector<SetlistEntry> cut = entries;
    for (SetlistEntry& entry : cut) entry.target = CutUtf16(entry.target, kMaxTextChars);
    WriteSetlist(record, trimmed, cut);
    result.recordName = CloseWritten(record, result.error);
    return result;
}

SaveResult RenameSetlist(std::u16string_view oldName, std::u16string_view newName) {
    const std::optional<SetlistSummary> setlist = FindSetlist(oldName);
    if (!setlist) return SaveResult{};  // gone meanwhile: nothing written
    return SaveSetlist(setlist->name, newName, setlist->entries);
}

}  // namespace tactivo

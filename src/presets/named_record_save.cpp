#include "presets/named_record_save.h"

#include "base/text_encoding.h"
#include "base/text_limits.h"
#include "presets/record_names.h"
#include "settings/record_file.h"
#include "settings/record_folder_lock.h"

namespace tactivo {

SaveResult SaveNamedRecord(const std::filesystem::path& folder, std::u16string_view oldName,
                           std::u16string_view name, const NameRefusals& refusals,
                           const std::function<std::optional<EntryRefusal>()>& check,
                           const std::function<void(RecordFile&, std::u16string_view)>& write) {
    SaveResult result;
    const std::u16string_view trimmed = TrimSpaces(CutUtf16(name, kMaxTextChars));
    if (trimmed.empty()) {
        result.refusal = EntryRefusal{EntryField::kName, refusals.missing};
        return result;
    }
    RecordFolderLock lock;
    RecordFile record;
    if (!OpenRecordForEntry(folder, oldName, trimmed, record, lock)) {
        result.refusal = EntryRefusal{EntryField::kName, refusals.taken};
        return result;
    }
    // Checked after the name, as the dialogs point at the first field that is wrong; the record
    // goes unchanged, so a new one leaves no file behind.
    if (check) {
        result.refusal = check();
        if (result.refusal) return result;
    }
    write(record, trimmed);
    result.recordName = CloseWritten(record, result.error);
    return result;
}

}  // namespace tactivo

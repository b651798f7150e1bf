/*
 * Finds records by their Name text and carries a save from the name check to the written file. A
 * save calls OpenRecordForEntry, sets the record's keys, then calls CloseWritten, with one folder
 * lock held throughout.
 */
#include "presets/record_names.h"

#include <cerrno>

#include "base/ascii_case.h"
#include "settings/record_file.h"
#include "settings/record_folder_lock.h"

namespace tactivo {
std::u16string_view TrimSpaces(std::u16string_view name) {
    const std::size_t first = name.find_first_not_of(u' ');
    if (first == std::u16string_view::npos) return {};
    // A view into the caller's text, not a copy, so that text must outlive the result.
    return name.substr(first, name.find_last_not_of(u' ') - first + 1);
}

int CompareRecordNames(std::u16string_view a, std::u16string_view b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const char16_t x = AsciiLower(a[i]);
        const char16_t y = AsciiLower(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    // All shared characters are equal here, so the shorter name comes first: "Song" before "Song
    // 2".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool SameRecordName(std::u16string_view a, std::u16string_view b) {
    return EqualsIgnoringAsciiCase(a, b);
}

bool ListedBefore(std::u16string_view name, std::u16string_view recordName,
                  std::u16string_view otherName, std::u16string_view otherRecordName) {
    if (const int order = CompareRecordNames(name, otherName); order != 0) return order < 0;
    // Record numbers are compared as text; the shorter one is the smaller number, and at equal
    // length text order is number order.
    if (recordName.size() != otherRecordName.size()) return recordName.size() < otherRecordName.size();
    return recordName < otherRecordName;
}

bool FindRecordByName(const std::filesystem::path& folder, std::u16string_view name,
                      RecordFile& record) {
    RecordFolderIterator records(folder);
    while (records.Next()) {
        if (SameRecordName(records.Record().GetText(kRecordNameKey), name)) {
            // Opened afresh into the caller's record; false if it vanished meanwhile.
            return record.Open(folder, records.Record().Name());
        }
    }
    // Lets go of whatever the caller's record was bound to before, so a failed search cannot lead
    // to a write into it.
    record.Close();
    return false;
}

bool NameTakenByAnother(const std::filesystem::path& folder, std::u16string_view oldName,
                        std::u16string_view name) {
    // Without this, changing "Rock" to "rock" would find the entry's own record and be refused.
    if (!oldName.empty() && SameRecordName(name, oldName)) return false;
    RecordFile found;
    const bool taken = FindRecordByName(folder, name, found);
    found.Close();
    return taken;
}

bool OpenRecordForEntry(const std::filesystem::path& folder, std::u16string_view oldName,
                        std::u16string_view name, RecordFile& record, RecordFolderLock& lock) {
    // A folder that takes no lock takes no record either: the write then fails and says so.
    lock.Lock(folder);
    if (NameTakenByAnother(folder, oldName, name)) return false;
    if (oldName.empty()) {
        record.Create(folder);
    } else {
        FindRecordByName(folder, oldName, record);
    }
    return true;
}

std::u16string CloseWritten(RecordFile& record, int& error) {
    std::u16string written;
    error = 0;
    if (record.IsBound()) {
        if (record.Flush()) {
            written = record.Name();
        } else {
            error = errno;
        }
    }
    // Closed last: the name and errno are taken first, as closing may change both. An empty result
    // with error 0 means the record was unbound.
    record.Close();
    return written;
}

}  // namespace tactivo

#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tactivo {

class RecordFile;
class RecordFolderLock;

// Presets and sound schemes are found by the text of this key, not by their record name.
inline constexpr std::u16string_view kRecordNameKey = u"Name";

// The name without leading and trailing U+0020; tabs and other white space stay.
std::u16string_view TrimSpaces(std::u16string_view name);

// Whether two names are one, folding only A-Z to a-z (no other letters, no locale).
bool SameRecordName(std::u16string_view a, std::u16string_view b);
// Orders names as SameRecordName compares them; negative, zero or positive.
int CompareRecordNames(std::u16string_view a, std::u16string_view b);

// The order of the record lists: by name as SameRecordName folds it, equal names by record
// number ("2" before "10").
bool ListedBefore(std::u16string_view name, std::u16string_view recordName,
                  std::u16string_view otherName, std::u16string_view otherRecordName);

// Opens into record the first record in folder order whose Name is name (see SameRecordName).
// False, leaving record unbound, when none is.
bool FindRecordByName(const std::filesystem::path& folder, std::u16string_view name,
                      RecordFile& record);

// Whether name belongs to a record of folder other than the one named oldName (empty: a new
// entry); other capitals of oldName are its own.
bool NameTakenByAnother(const std::filesystem::path& folder, std::u16string_view oldName,
                        std::u16string_view name);

// The record an accepted entry goes into: a new, nameless one in folder when oldName is empty,
// else the record named oldName (unbound, so never written, when it has gone meanwhile).
// False when name belongs to another record; other capitals of oldName are its own. The name
// is checked under `lock`, which the caller holds until CloseWritten, so that a save running at
// the same time in another process waits and then finds the name taken.
bool OpenRecordForEntry(const std::filesystem::path& folder, std::u16string_view oldName,
                        std::u16string_view name, RecordFile& record, RecordFolderLock& lock);

// Writes and closes the record: the record name it was written under, empty when it was not
// (unbound, or its file could not be written: then `error` gets the reason's errno).
std::u16string CloseWritten(RecordFile& record, int& error);

}  // namespace tactivo

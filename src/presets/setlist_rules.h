#pragma once

#include <string_view>
#include <vector>

#include "presets/entry_refusal.h"
#include "presets/setlist_record.h"

namespace tactivo {

inline constexpr std::u16string_view kSetlistNameMissing = u"Please enter the setlist name.";
inline constexpr std::u16string_view kSetlistNameTaken =
    u"A setlist with same name already exists, please enter a different name.";
inline constexpr std::u16string_view kSetlistTooLong = u"A setlist holds at most 999 entries.";

// Stores the setlist as a new one (oldName empty) or as the setlist of that name, after the
// checks in their order: a name, not another setlist's (other capitals of oldName are its own),
// at most kMaxSetlistEntries entries. The name is cut to 259 characters and trimmed, the
// entries' targets cut to 259 characters. A refusal writes nothing; a record is written whole.
SaveResult SaveSetlist(std::u16string_view oldName, std::u16string_view name,
                       const std::vector<SetlistEntry>& entries);

// Renames the setlist of oldName, keeping its entries; refusals as above.
SaveResult RenameSetlist(std::u16string_view oldName, std::u16string_view newName);

}  // namespace tactivo

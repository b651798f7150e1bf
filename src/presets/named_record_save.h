#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "presets/entry_refusal.h"

namespace tactivo {

class RecordFile;

// The refusals of a name that is empty once trimmed, or that another record of the folder holds.
struct NameRefusals {
    std::u16string_view missing;
    std::u16string_view taken;
};

// What saving any named record (a preset, a sound scheme, a setlist) does: trims the name (cut
// to the text limit) and refuses it empty, opens the record under the folder lock and refuses
// a name that another record holds, asks `check` about the rest of the entry, then has `write`
// fill the record under the trimmed name and closes it. The lock is held until the record is
// written, so that a save in another process cannot take the name in between; a refusal
// leaves every file as it was.
SaveResult SaveNamedRecord(const std::filesystem::path& folder, std::u16string_view oldName,
                           std::u16string_view name, const NameRefusals& refusals,
                           const std::function<std::optional<EntryRefusal>()>& check,
                           const std::function<void(RecordFile&, std::u16string_view)>& write);

}  // namespace tactivo

#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/setlist_schedule.h"

namespace tactivo {

class RecordFile;

// A setlist is a record of the folder "Setlist": its Name, then Entries (how many), then for
// each entry K from 1 its kind ("preset" or "map"), what it plays (a preset's name or a tempo
// map's full path) and when it goes on by itself. Keys of entries past Entries are ignored.
inline constexpr std::u16string_view kSetlistCountKey = u"Entries";
inline constexpr std::int32_t kMaxSetlistEntries = 999;
inline constexpr std::int32_t kMaxAdvanceBars = 9999;

struct SetlistEntry {
    enum class Kind : std::uint8_t { kPreset, kMap };
    using Advance = EntryAdvance;
    Kind kind = Kind::kPreset;
    std::u16string target;  // the preset's name, or the map's path
    Advance advance = Advance::kKey;
    std::int32_t advanceBars = 0;  // 1..kMaxAdvanceBars with kBars

    bool operator==(const SetlistEntry&) const = default;
};

// The folder "Setlist" of the data folder, created when missing.
std::filesystem::path SetlistFolder();

std::vector<SetlistEntry> ReadSetlistEntries(const RecordFile& record);
// Sets Name, Entries and each entry's keys, in that order.
void WriteSetlist(RecordFile& record, std::u16string_view name, const std::vector<SetlistEntry>& entries);

struct SetlistSummary {
    std::u16string recordName;
    std::u16string name;
    std::vector<SetlistEntry> entries;
};
// Every stored setlist, in name order (A-Z folded), equal names by record number.
std::vector<SetlistSummary> ListSetlists();
// The setlist of that name (any capitals of A-Z); nothing when none has it.
std::optional<SetlistSummary> FindSetlist(std::u16string_view name);

// Whether what the entry plays is still there: a preset of that name, a map file at that path.
bool SetlistEntryPresent(const SetlistEntry& entry);

// An entry as typed and shown: a preset's name or map:PATH, then @N or @end when it goes on by
// itself. A name that ends in @ and other text keeps it ("Take 5@home").
std::u16string SetlistEntryText(const SetlistEntry& entry);
struct SetlistEntryParse {
    std::optional<SetlistEntry> entry;
    std::string error;  // a sentence for the user when there is no entry
};
// A map's path is kept as given; callers that store it make it absolute first.
SetlistEntryParse ParseSetlistEntryText(std::u16string_view text);

}  // namespace tactivo

/*
 * Keeps setlists as flat numbered keys of a record and translates single entries to and from the
 * text a user types. AdvanceText and TakeAdvance are the two directions of the advance rule and
 * serve both forms, so a rule is spelled the same in a record and on screen. Reading a record
 * falls back to defaults where a value makes no sense, while parsing typed text refuses with a
 * sentence for the user.
 */
#include "presets/setlist_record.h"

#include <algorithm>
#include <system_error>

#include "base/text_encoding.h"
#include "presets/preset_record.h"
#include "presets/record_names.h"
#include "settings/data_folder.h"
#include "settings/record_file.h"
#include "settings/setting_text.h"

namespace tactivo {
namespace {

constexpr std::u16string_view kPresetKind = u"preset";
constexpr std::u16string_view kMapKind = u"map";
constexpr std::u16string_view kMapPrefix = u"map:";
constexpr std::u16string_view kAtEnd = u"end";

// The key of one value of entry k, counted from 1: part "Kind" gives "Entry2Kind" for the second
// entry, and an empty part gives "Entry2", which holds the target.
std::u16string EntryKey(std::int32_t k, std::u16string_view part) {
    return u"Entry" + DecimalText(k) + std::u16string(part);
}

std::u16string AdvanceText(const SetlistEntry& entry) {
    switch (entry.advance) {
        // Waiting for the key is stored as empty text, which TakeAdvance reads back as kKey.
        case SetlistEntry::Advance::kKey: return {};
        case SetlistEntry::Advance::kBars: return DecimalText(entry.advanceBars);
        case SetlistEntry::Advance::kEnd: return std::u16string(kAtEnd);
    }
    return {};
}

bool AllDigits(std::u16string_view text) {
    // Empty text counts as no number, which keeps a name ending in a bare @ from being read as a
    // rule.
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

// Reads an advance rule as stored or typed; false for anything else.
bool TakeAdvance(std::u16string_view text, SetlistEntry& entry) {
    if (text.empty()) {
        entry.advance = SetlistEntry::Advance::kKey;
        return true;
    }
    if (text == kAtEnd) {
        entry.advance = SetlistEntry::Advance::kEnd;
        return true;
    }
    // Four digits are enough for kMaxAdvanceBars, and the length limit keeps the number small
    // before it is converted. "0008" passes as 8, "00008" does not.
    if (!AllDigits(text) || text.size() > 4) return false;
    const std::int32_t bars = LeadingDecimalNumber(text);
    if (bars < 1 || bars > kMaxAdvanceBars) return false;
    // The entry is changed only after the range check, so a refused rule leaves it as it was.
    entry.advance = SetlistEntry::Advance::kBars;
    entry.advanceBars = bars;
    return true;
}

}  // namespace

std::filesystem::path SetlistFolder() { return DataSubfolder(kSetlistFolder); }

std::vector<SetlistEntry> ReadSetlistEntries(const RecordFile& record) {
    std::vector<SetlistEntry> entries;
    // The stored count is forced into 0..999, so a file edited to hold -3 gives no entries and one
    // with 5000 stops at 999.
    const std::int32_t count = std::clamp(record.GetInt(kSetlistCountKey, 0), 0, kMaxSetlistEntries);
    for (std::int32_t k = 1; k <= count; ++k) {
        SetlistEntry entry;
        // A kind other than "map" reads as a preset.
        entry.kind = record.GetText(EntryKey(k, u"Kind")) == kMapKind ? SetlistEntry::Kind::kMap
                                                                        : SetlistEntry::Kind::kPreset;
        entry.target = record.GetText(EntryKey(k, u""));
        // A rule edited into nonsense waits for the key.
        if (!TakeAdvance(record.GetText(EntryKey(k, u"Advance")), entry)) entry = {entry.kind, entry.target};
        entries.push_back(std::move(entry));
    }
    return entries;
}

void WriteSetlist(RecordFile& record, std::u16string_view name, const std::vector<SetlistEntry>& entries) {
    record.SetText(kRecordNameKey, name);
    // The size is not checked here; the caller keeps it within kMaxSetlistEntries, as entries past
    // that would not be read back.
    record.SetInt(kSetlistCountKey, static_cast<std::int32_t>(entries.size()));
    std::int32_t k = 0;
    for (const SetlistEntry& entry : entries) {
        ++k;
        record.SetText(EntryKey(k, u"Kind"), entry.kind == SetlistEntry::Kind::kMap ? kMapKind : kPresetKind);
        record.SetText(EntryKey(k, u""), entry.target);
        record.SetText(EntryKey(k, u"Advance"), AdvanceText(entry));
    }
}

std::vector<SetlistSummary> ListSetlists() {
    std::vector<SetlistSummary> setlists;
    RecordFolderIterator records(SetlistFolder());
    while (records.Next()) {
        const RecordFile& record = records.Record();
        setlists.push_back({record.Name(), record.GetText(kRecordNameKey), ReadSetlistEntries(record)});
    }
    std::sort(setlists.begin(), setlists.end(), [](const SetlistSummary& a, const SetlistSummary& b) {
        return ListedBefore(a.name, a.recordName, b.name, b.recordName);
    });
    return setlists;
}

std::optional<SetlistSummary> FindSetlist(std::u16string_view name) {
    const std::u16string_view wanted = TrimSpaces(name);
    RecordFile record;
    // Empty text is turned away before the search, as it would match a record whose Name reads as
    // empty.
    if (wanted.empty() || !FindRecordByName(SetlistFolder(), wanted, record)) return std::nullopt;
    return SetlistSummary{record.Name(), record.GetText(kRecordNameKey), ReadSetlistEntries(record)};
}

bool SetlistEntryPresent(const SetlistEntry& entry) {
    if (entry.kind == SetlistEntry::Kind::kMap) {
        std::error_code error;
        // The overload with an error code returns false instead of throwing when the path cannot
        // be examined, so such a map counts as gone.
        return std::filesystem::is_regular_file(PathFromUtf16(entry.target), error);
    }
    RecordFile record;
    return !entry.target.empty() && FindRecordByName(PresetFolder(), entry.target, record);
}

std::u16string SetlistEntryText(const SetlistEntry& entry) {
    std::u16string text = entry.kind == SetlistEntry::Kind::kMap ? std::u16string(kMapPrefix) : u"";
    text += entry.target;
    // A map "/a/b" that goes on after 8 bars becomes "map:/a/b@8".
    if (entry.advance != SetlistEntry::Advance::kKey) text += u"@" + AdvanceText(entry);
    return text;
}

SetlistEntryParse ParseSetlistEntryText(std::u16string_view text) {
    SetlistEntry entry;
    if (text.starts_with(kMapPrefix)) {
        entry.kind = SetlistEntry::Kind::kMap;
        text.remove_prefix(kMapPrefix.size());
    }
    // The last @ is the one that counts, so "map:a@b@12" leaves the path "a@b" and goes on after
    // 12 bars. Text after it that is neither digits nor "end" stays part of the target.
    if (const std::size_t at = text.rfind(u'@'); at != std::u16string_view::npos) {
        const std::u16string_view rule = text.substr(at + 1);
        if (rule == kAtEnd || AllDigits(rule)) {
            // The rule already looks like one, so failing here means a number out of range, such
            // as @0 or @12345; it is reported rather than taken as part of a name.
            if (!TakeAdvance(rule, entry)) {
                return {std::nullopt, "an entry goes on after 1 to " + std::to_string(kMaxAdvanceBars) +
                                          " bars, not '@" + Utf8FromUtf16(rule) + "'"};
            }
            if (entry.advance == SetlistEntry::Advance::kEnd && entry.kind != SetlistEntry::Kind::kMap) {
                return {std::nullopt, "@end is for a map, which has an end; a preset goes on after @N bars"};
            }
            text = text.substr(0, at);
        }
    }
    // Spaces around a preset name are dropped, so "Intro @4" finds "Intro"; a path keeps its
    // spaces, as they can belong to a file name.
    entry.target = entry.kind == SetlistEntry::Kind::kMap ? std::u16string(text)
                                                          : std::u16string(TrimSpaces(text));
    if (entry.target.empty()) {
        return {std::nullopt, entry.kind == SetlistEntry::Kind::kMap ? "map: needs the path of a tempo map"
                                                                     : "an entry needs a preset name or map:PATH"};
    }
    return {std::move(entry), {}};
}

}  // namespace tactivo

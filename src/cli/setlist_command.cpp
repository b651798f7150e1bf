/*
 * Carries out the list, show, save and delete actions on stored setlists and turns their outcome
 * into an exit status. Saving has two stages: the typed entries are parsed and resolved one by
 * one, to a preset's stored spelling or a tempo map's full path, and only when none was refused
 * does the write begin. Finding and deleting by name rest on helpers shared with presets and sound
 * schemes, which print their own message on failure.
 */
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "base/text_encoding.h"
#include "cli/cli_status.h"
#include "cli/commands.h"
#include "cli/list_field.h"
#include "cli/stored_records.h"
#include "engine/tempo_map.h"
#include "presets/setlist_record.h"
#include "presets/record_names.h"
#include "presets/setlist_rules.h"
#include "settings/record_file.h"

namespace tactivo::cli {
namespace {

using Action = SetlistRequest::Action;

int List() {
    for (const SetlistSummary& setlist : ListSetlists()) {
        std::printf("%s\t%zu\t%s\n", ListField(setlist.name).c_str(), setlist.entries.size(),
                    ListField(setlist.recordName).c_str());
    }
    return kExitOk;
}

int Show(const std::string& name) {
    // A missing name has been reported by the lookup already, so nothing is printed here. When the
    // lookup succeeds and FindSetlist still gives nothing, the name was good but the read was not,
    // hence kExitFailed below.
    if (!SetlistRecordNamed(name)) return kExitBadInput;
    const std::optional<SetlistSummary> setlist = FindSetlist(Utf16FromUtf8(name));
    if (!setlist) return Report(kExitFailed, "could not read the setlist '" + name + "'");
    std::size_t k = 0;
    for (const SetlistEntry& entry : setlist->entries) {
        // The count is raised before printing, so entries are numbered from 1, the way --entry
        // counts them.
        std::printf("%zu\t%s%s\n", ++k, ListField(SetlistEntryText(entry)).c_str(),
                    SetlistEntryPresent(entry) ? "" : "\tmissing");
    }
    return kExitOk;
}

// The entry as stored, or nothing when it was refused (and said why).
std::optional<SetlistEntry> TakeEntry(const std::string& text) {
    SetlistEntryParse parsed = ParseSetlistEntryText(Utf16FromUtf8(text));
    if (!parsed.entry) {
        Report(kExitBadInput, parsed.error);
        return std::nullopt;
    }
    SetlistEntry& entry = *parsed.entry;
    if (entry.kind == SetlistEntry::Kind::kPreset) {
        const std::optional<std::u16string> recordName = PresetRecordNamed(Utf8FromUtf16(entry.target));
        if (!recordName) return std::nullopt;
        RecordFile record;
        record.Open(PresetFolder(), *recordName);
        entry.target = record.GetText(kRecordNameKey);  // as the preset spells it
        return entry;
    }
    // Kept as a full path, so that playing finds it from any folder.
    std::error_code ignored;
    // The overload with an error_code reports a failure there instead of throwing.
    const std::filesystem::path path = std::filesystem::absolute(PathFromUtf16(entry.target), ignored);
    const TempoMapParse map = ReadTempoMap(path);
    if (!map.map) {
        Report(kExitBadInput, map.error);
        return std::nullopt;
    }
    entry.target = Utf16FromPath(path);
    return entry;
}

int Save(const SetlistRequest& request) {
    std::vector<SetlistEntry> entries;
    for (const std::string& text : request.entries) {
        std::optional<SetlistEntry> entry = TakeEntry(text);
        if (!entry) return kExitBadInput;
        entries.push_back(std::move(*entry));
    }
    // Saving under a stored name replaces that setlist.
    const std::optional<SetlistSummary> old = FindSetlist(Utf16FromUtf8(request.name));
    // The first name is the one being replaced: the spelling stored now, or empty for a new
    // setlist. Saving 'friday' over 'Friday' passes both spellings.
    const SaveResult saved = SaveSetlist(old ? old->name : u"", Utf16FromUtf8(request.name), entries);
    return ReportSaved(saved, "setlist", SetlistFolder());
}

}  // namespace

int RunSetlist(const CommandLine& line) {
    const SetlistRequest& request = line.setlist;
    switch (request.action) {
        case Action::kList: return List();
        case Action::kShow: return Show(request.name);
        case Action::kSave: return Save(request);
        case Action::kDelete: return DeleteSetlistNamed(request.name);
        case Action::kNone: break;
    }
    return Report(kExitBadInput, "setlist needs an action");
}

}  // namespace tactivo::cli

/*
 * Keeps a sound scheme as one record and lists the stored schemes. SchemeFileKey gives the
 * record's key for a slot and SoundFileSet::File the matching text, so reading and writing walk
 * the same list of slots and cannot pair a key with another slot's path. ListSoundSchemes goes
 * through the folder's records one by one, takes a summary of each and sorts the summaries at the
 * end.
 */
#include "presets/sound_scheme_record.h"

#include <algorithm>

#include "presets/record_names.h"
#include "settings/data_folder.h"
#include "settings/record_file.h"

namespace tactivo {

std::u16string& SoundFileSet::File(SoundSlot slot) {
    switch (slot) {
        case SoundSlot::kAccent: return accent;
        case SoundSlot::kBeat: return beat;
        // The click slot leaves the switch and shares the return below it, which also gives any
        // other value a valid reference.
        case SoundSlot::kClick: break;
    }
    return click;
}

const std::u16string& SoundFileSet::File(SoundSlot slot) const {
    return const_cast<SoundFileSet*>(this)->File(slot);
}

std::filesystem::path SoundSchemeFolder() { return DataSubfolder(kSoundSchemeFolder); }

std::u16string_view SchemeFileKey(SoundSlot slot) {
    switch (slot) {
        case SoundSlot::kAccent: return kSchemeAccentKey;
        case SoundSlot::kBeat: return kSchemeBeatKey;
        case SoundSlot::kClick: break;
    }
    return kSchemeClickKey;
}

SoundFileSet ReadSchemeFiles(const RecordFile& record) {
    SoundFileSet files;
    for (SoundSlot slot : kSoundSlotsInRecordOrder) files.File(slot) = record.GetText(SchemeFileKey(slot));
    return files;
}

void WriteSoundScheme(RecordFile& record, std::u16string_view name, const SoundFileSet& files) {
    record.SetText(kRecordNameKey, name);
    for (SoundSlot slot : kSoundSlotsInRecordOrder) record.SetText(SchemeFileKey(slot), files.File(slot));
}

std::vector<SoundSchemeSummary> ListSoundSchemes() {
    std::vector<SoundSchemeSummary> schemes;
    RecordFolderIterator records(SoundSchemeFolder());
    while (records.Next()) {
        const RecordFile& record = records.Record();
        schemes.push_back({record.Name(), record.GetText(kRecordNameKey), ReadSchemeFiles(record)});
    }
    std::sort(schemes.begin(), schemes.end(),
              [](const SoundSchemeSummary& a, const SoundSchemeSummary& b) {
                  // The record name decides between equal names, so their order does not depend on
                  // the order in which the folder is read.
                  return ListedBefore(a.name, a.recordName, b.name, b.recordName);
              });
    return schemes;
}

}  // namespace tactivo

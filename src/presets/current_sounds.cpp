/*
 * Reads and changes the user's current choice of sounds, kept as one path per slot in a single
 * settings record. Reading and writing go through the same opening helper and the same slot-to-key
 * mapping, so they agree on where a path is stored. Nothing is cached here: each call opens the
 * record anew.
 */
#include "presets/current_sounds.h"

#include "engine/engine_settings.h"
#include "settings/data_folder.h"
#include "settings/record_file.h"

namespace tactivo {
namespace {

std::u16string_view CurrentSoundKey(SoundSlot slot) { return SoundSettingsOf(slot).recordKey; }

void OpenCurrentSounds(RecordFile& record) {
    record.OpenOrCreate(DataSubfolder(kMiscFolder), kOptionsRecord);
}

bool WriteCurrentSounds(const SoundFileSet& files) {
    RecordFile record;
    OpenCurrentSounds(record);
    for (SoundSlot slot : kSoundSlotsInRecordOrder) record.SetText(CurrentSoundKey(slot), files.File(slot));
    // Close gives the outcome of the write, so its result must be passed on.
    return record.Close();
}

}  // namespace

SoundFileSet ReadCurrentSounds() {
    RecordFile record;
    OpenCurrentSounds(record);
    SoundFileSet files;
    for (SoundSlot slot : kSoundSlotsInRecordOrder) files.File(slot) = record.GetText(CurrentSoundKey(slot));
    return files;
}

bool SetCurrentSound(SoundSlot slot, std::u16string_view path) {
    RecordFile record;
    OpenCurrentSounds(record);
    // Only this slot's key is set; the other slots' paths are left as they are.
    record.SetText(CurrentSoundKey(slot), path);
    return record.Close();
}

bool UseDefaultSounds() { return WriteCurrentSounds(SoundFileSet{}); }

SchemeApplied ApplySoundScheme(std::u16string_view recordName) {
    RecordFile scheme;
    // The scheme is opened before the current record is touched, so an unreadable scheme leaves
    // the present choice unchanged.
    if (!scheme.Open(SoundSchemeFolder(), recordName)) return SchemeApplied::kUnreadable;
    return WriteCurrentSounds(ReadSchemeFiles(scheme)) ? SchemeApplied::kApplied
                                                       : SchemeApplied::kNotWritten;
}

}  // namespace tactivo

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

void WriteCurrentSounds(const SoundFileSet& files) {
    RecordFile record;
    OpenCurrentSounds(record);
    for (SoundSlot slot : kSoundSlotsInRecordOrder) record.SetText(CurrentSoundKey(slot), files.File(slot));
    record.Close();
}

}  // namespace

SoundFileSet ReadCurrentSounds() {
    RecordFile record;
    OpenCurrentSounds(record);
    SoundFileSet files;
    for (SoundSlot slot : kSoundSlotsInRecordOrder) files.File(slot) = record.GetText(CurrentSoundKey(slot));
    return files;
}

void SetCurrentSound(SoundSlot slot, std::u16string_view path) {
    RecordFile record;
    OpenCurrentSounds(record);
    record.SetText(CurrentSoundKey(slot), path);
    record.Close();
}

void UseDefaultSounds() { WriteCurrentSounds(SoundFileSet{}); }

bool ApplySoundScheme(std::u16string_view recordName) {
    RecordFile scheme;
    if (!scheme.Open(SoundSchemeFolder(), recordName)) return false;
    WriteCurrentSounds(ReadSchemeFiles(scheme));
    return true;
}

}  // namespace tactivo

/*
 * Reads a slot's level from the settings store and opens sound files behind a gain stage, the
 * caller passing the level from one to the other.
 */
#include "engine/levelled_sound.h"

#include "audio/amplify_effect.h"
#include "audio/decibel_table.h"
#include "audio/sound_file.h"
#include "engine/engine_settings.h"

namespace tactivo {

std::int8_t StoredSoundLevel(SoundSlot slot) {
    return SoundLevelFromStored(ReadSetting(SoundSettingsOf(slot).level));
}

SourceRef OpenLevelledSound(const std::u16string& path, std::int8_t levelDb) {
    SourceRef file = OpenSoundFile(path);
    if (!file->IsUsable()) return file;
    SourceRef levelled;
    // Apply hands back the wrapped source through its first argument; 0 dB takes this path too.
    LAmplifyEffect(DecibelGain(levelDb)).Apply(levelled, file);
    return levelled;
}

}  // namespace tactivo

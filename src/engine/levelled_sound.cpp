#include "engine/levelled_sound.h"

#include "audio/amplify_effect.h"
#include "audio/decibel_table.h"
#include "audio/sound_file.h"
#include "engine/engine_settings.h"
#include "settings/settings_store.h"

namespace tactivo {

std::int8_t StoredSoundLevel(SoundSlot slot) {
    const std::u16string_view value = slot == SoundSlot::kAccent ? kAccentVolumeValue
                                      : slot == SoundSlot::kBeat ? kBeatVolumeValue
                                                                 : kClickVolumeValue;
    return SoundLevelFromStored(ReadSettingInt(kSoundLevelsKey, value, kDefaultSoundLevel));
}

SourceRef OpenLevelledSound(const std::u16string& path, std::int8_t levelDb) {
    SourceRef file = OpenSoundFile(path);
    if (!file->IsUsable()) return file;
    SourceRef levelled;
    LAmplifyEffect(DecibelGain(levelDb)).Apply(levelled, file);
    return levelled;
}

}  // namespace tactivo

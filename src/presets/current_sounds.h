#pragma once

#include <string_view>

#include "presets/sound_scheme_record.h"

namespace tactivo {

// The user's present choice of the three sounds: the record "Options" of the folder "Misc",
// which the engine reads whenever it loads its sounds. Each operation writes it at once; the
// engine hears of a change only when it next loads.

SoundFileSet ReadCurrentSounds();
// One slot's file; an empty path chooses the default sound.
void SetCurrentSound(SoundSlot slot, std::u16string_view path);
// All three slots back to the default sounds.
void UseDefaultSounds();
// Copies the scheme's three paths, empty ones included. False, changing nothing, when the
// scheme's record cannot be opened.
bool ApplySoundScheme(std::u16string_view recordName);

}  // namespace tactivo

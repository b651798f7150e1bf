#pragma once

#include <string_view>

#include "presets/sound_scheme_record.h"

namespace tactivo {

// The user's present choice of the three sounds: the record "Options" of the folder "Misc",
// which the engine reads whenever it loads its sounds. Each operation writes it at once; the
// engine hears of a change only when it next loads.

SoundFileSet ReadCurrentSounds();
// One slot's file; an empty path chooses the default sound. False when the choice could not be
// written (a full disk); the record keeps what it held.
bool SetCurrentSound(SoundSlot slot, std::u16string_view path);
// All three slots back to the default sounds; false as above.
bool UseDefaultSounds();

enum class SchemeApplied {
    kApplied,
    kUnreadable,  // the scheme's record cannot be opened; nothing changed
    kNotWritten,  // the current sounds could not be written (errno says why); nothing changed
};
// Copies the scheme's three paths, empty ones included.
SchemeApplied ApplySoundScheme(std::u16string_view recordName);

}  // namespace tactivo

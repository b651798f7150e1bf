#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/usable_sound.h"

#include "presets/entry_refusal.h"
#include "presets/sound_scheme_record.h"

namespace tactivo {

inline constexpr std::u16string_view kSchemeNameMissing = u"Please enter the scheme name.";
inline constexpr std::u16string_view kSchemeNameTaken =
    u"A sound scheme with same name already exists, please enter a different name.";
// Why a chosen sound file is refused (the sound check's question begins with it).
inline constexpr std::u16string_view kUnusableSoundSentence =
    u"A valid sound is a wav file with length should be greater than 0 and less than 250 ms.";

// What the windows say of a sound that fails the check: the sentence, then why this file fails.
std::u16string UnusableSoundMessage(const SoundCheck& check);

// The refusal of the scheme's name, as SaveSoundScheme would give it, without storing anything.
std::optional<EntryRefusal> CheckSchemeName(std::u16string_view oldName, std::u16string_view name);

// Stores the scheme as a new one (oldName empty) or as the scheme of that name, after the
// checks in their order: a name, not another scheme's (other capitals of oldName are its own).
// The name is cut to 259 characters and trimmed, the paths cut to 259 characters and stored
// as they are. A refusal writes nothing.
SaveResult SaveSoundScheme(std::u16string_view oldName, std::u16string_view name,
                           const SoundFileSet& files);

}  // namespace tactivo

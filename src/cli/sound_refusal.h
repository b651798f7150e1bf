#pragma once

#include <string_view>

#include "engine/usable_sound.h"

namespace tactivo::cli {

// Prints, as one line, why the file given to a sound option cannot serve as a metronome sound:
// "--accent 'long.wav' cannot be used: 300 ms: a sound must be shorter than 250 ms".
// Returns kExitBadInput.
int RefuseSound(std::string_view option, std::string_view given, const SoundCheck& check);

}  // namespace tactivo::cli

#pragma once

#include "audio/sound_source.h"

namespace tactivo {

// What the sound player hands the output device for a source: the source itself, or, when it
// can pass the 16-bit full scale, the source through a peak limiter at that scale. tactivo-cli
// renders through the same chain, so a rendered file and a played stream cannot differ.
SourceRef PlaybackChain(const SourceRef& source);

}  // namespace tactivo

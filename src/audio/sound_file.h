#pragma once

#include <cstddef>
#include <string>

#include "audio/decoded_sound.h"
#include "audio/sound_source.h"

namespace tactivo {

// Opens a sound file as a sample source: RIFF/WAVE (integer PCM, IEEE float, A-law, mu-law,
// the encodings of the codec layer, MPEG Layer III payload). Never fails to return a source:
// a failed open yields an LSilentSource whose status says why (3 malformed, 4 cannot open,
// 5 unsupported, 7 refused). A sound whose decoded samples fit keepDecodedUpTo bytes is read
// whole here and kept in memory; a longer one keeps its file open, read-only, until it is
// destroyed.
SourceRef OpenSoundFile(const std::u16string& path, std::size_t keepDecodedUpTo = kMaxDecodedSoundBytes);

}  // namespace tactivo

#pragma once

#include <memory>

#include "audio/codec.h"

namespace tactivo {

// IMA ADPCM in WAVE (format 0x11), 4 bits a sample: null when the record does not describe a
// block layout we can decode.
std::unique_ptr<Codec> MakeImaAdpcmCodec(const WaveFormat& format);

}  // namespace tactivo

#pragma once

#include <memory>

#include "audio/codec.h"

namespace tactivo {

// Microsoft ADPCM (format 0x2), mono or stereo, with the predictor coefficients taken from the
// record's extra bytes: null when the record does not describe a layout we can decode.
std::unique_ptr<Codec> MakeMsAdpcmCodec(const WaveFormat& format);

}  // namespace tactivo

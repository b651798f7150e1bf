#pragma once

#include <memory>

#include "audio/codec.h"

namespace tactivo {

// GSM 6.10 in WAVE (format 0x31): mono, 65-byte blocks of two frames (320 samples), decoded by
// libgsm. Null when the record does not describe that layout.
std::unique_ptr<Codec> MakeGsmCodec(const WaveFormat& format);

}  // namespace tactivo

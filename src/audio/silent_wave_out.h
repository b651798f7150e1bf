#pragma once

#include <memory>

#include "audio/wave_out.h"

namespace tactivo {

// The software device that plays nothing: it consumes each buffer at real-time pace, measured
// on the monotonic clock, and completes the buffers in order. Works on any machine.
inline constexpr char kSilentOutputName[] = "Silent Output";

WaveOutResult OpenSilentWaveOut(const WaveFormat& format, LEvent& doneEvent,
                                std::unique_ptr<WaveOutStream>& stream);

}  // namespace tactivo

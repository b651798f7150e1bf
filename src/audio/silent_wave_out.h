#pragma once

#include <memory>
#include <string>

#include "audio/wave_out.h"

namespace tactivo {

// The software device that plays nothing: it consumes each buffer at real-time pace, measured
// on the monotonic clock, and completes the buffers in order, those played by then every
// 200 ms at most. Works on any machine.
inline constexpr char kSilentOutputName[] = "Silent Output";

WaveOutResult OpenSilentWaveOut(const WaveFormat& format, LEvent& doneEvent,
                                std::unique_ptr<WaveOutStream>& stream);

// A layer of one device, Silent Output (device 0), and no default device. A program that is
// to play on Silent Output puts it in place of the system's layer, which would load the sound
// system's configuration and libraries only to list devices it never opens.
class SilentOutputLayer : public WaveOutLayer {
public:
    std::int32_t RefreshDevices() override { return 1; }
    std::int32_t DeviceCount() override { return 1; }
    std::string DeviceName(std::int32_t device) override;
    WaveOutResult Open(std::int32_t device, const WaveFormat& format, LEvent& doneEvent,
                       WaveOpenMode mode, std::unique_ptr<WaveOutStream>& stream) override;
    // Kept, as a device keeps its volume, though nothing is heard either way.
    WaveOutResult SetVolume(std::int32_t device, std::uint32_t volume) override;
    WaveOutResult GetVolume(std::int32_t device, std::uint32_t& volume) override;

private:
    WaveVolume volume_{kFullWaveVolume};
};

}  // namespace tactivo

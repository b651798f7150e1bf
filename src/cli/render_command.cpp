#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "audio/output_device.h"
#include "audio/output_levels.h"
#include "audio/playback_chain.h"
#include "audio/wave_out.h"
#include "cli/cli_status.h"
#include "cli/commands.h"
#include "cli/engine_session.h"
#include "cli/render_progress.h"
#include "cli/terminal.h"
#include "cli/wave_writer.h"
#include "engine/click_track_source.h"

namespace tactivo::cli {
namespace {

constexpr std::size_t kWriteBlockBytes = 1 << 20;

// A render writes a file and opens no device, so the system's devices are never looked up:
// the engine's player is configured against this empty layer instead.
class NoDevicesLayer : public WaveOutLayer {
public:
    std::int32_t RefreshDevices() override { return 0; }
    std::int32_t DeviceCount() override { return 0; }
    std::string DeviceName(std::int32_t) override { return {}; }
    WaveOutResult Open(std::int32_t, const WaveFormat&, LEvent&, WaveOpenMode,
                       std::unique_ptr<WaveOutStream>&) override {
        return kWaveBadDevice;
    }
    WaveOutResult SetVolume(std::int32_t, std::uint32_t) override { return kWaveBadDevice; }
    WaveOutResult GetVolume(std::int32_t, std::uint32_t&) override { return kWaveBadDevice; }
};

std::string OutputName(const CommandLine& line) {
    return line.outputPath == WaveWriter::kStandardOutput ? "standard output" : line.outputPath;
}

}  // namespace

int RunRender(const CommandLine& line) {
    NoDevicesLayer noDevices;
    const ScopedWaveOutLayer fileOnly(noDevices);
    EngineSession session;
    if (const int status = session.Begin(line.run, "rendering"); status != kExitOk) return status;

    // The chain a playback started now would hand the device.
    const SourceRef track = MakeSource<LClickTrackSource>(session.engine().Rhythm());
    if (!track->IsUsable()) {
        return Report(kExitFailed, "the click track cannot play (status " +
                                       std::to_string(track->Status()) + ")");
    }
    const SourceRef output = PlaybackChain(track);

    const int channels = output->Channels();
    const std::uint64_t frames = line.frames ? *line.frames : line.seconds->FramesAt(output->SampleRate());
    if (frames > WaveWriter::MaxFrames(channels)) {
        // Name what was typed: a length in seconds becomes a frame count nobody asked for.
        const std::string asked = line.frames ? "--frames " + std::to_string(*line.frames)
                                              : "--seconds " + line.seconds->text;
        return Report(kExitBadInput, "'" + asked + "' is too long for a WAVE file (at most " +
                                         std::to_string(WaveWriter::MaxFrames(channels)) + " frames)");
    }
    WaveWriter writer;
    if (!writer.Open(line.outputPath, output->SampleRate(), channels, frames)) {
        return Report(kExitBadInput, writer.error());
    }

    // A long render may be interrupted: stop between blocks so the temporary file goes too.
    InstallStopSignalHandlers();
    RenderProgress progress(frames, output->SampleRate(), SystemClock(), stderr, ::isatty(STDERR_FILENO) != 0);
    // Whole reads of the chain per block of about a mebibyte: few writes, and each of them
    // straight from the buffer.
    const std::size_t readSamples = static_cast<std::size_t>(kMaxReadFrames) * channels;
    const std::size_t blockReads = std::max<std::size_t>(1, kWriteBlockBytes / (readSamples * 2));
    std::vector<Sample> samples(readSamples);
    std::vector<std::int16_t> pcm(readSamples * blockReads);
    std::size_t filled = 0;
    for (std::uint64_t done = 0; done < frames;) {
        if (StopSignalReceived()) {
            progress.Clear();
            if (writer.WritesDirectly()) {
                return Report(kExitInterrupted, "interrupted; " + OutputName(line) + " got part of the track");
            }
            return Report(kExitInterrupted, "interrupted; nothing was written to " + OutputName(line));
        }
        const auto n = static_cast<std::int32_t>(std::min<std::uint64_t>(kMaxReadFrames, frames - done));
        output->Read(samples.data(), n);
        const std::size_t count = static_cast<std::size_t>(n) * channels;
        InternalTo16Bit(samples.data(), pcm.data() + filled, count);
        filled += count;
        done += static_cast<std::uint64_t>(n);
        if (filled + readSamples > pcm.size() || done == frames) {
            if (!writer.Write(pcm.data(), filled)) {
                progress.Clear();
                return Report(kExitBadInput, writer.error());
            }
            filled = 0;
            progress.Update(done);
        }
    }
    progress.Clear();
    if (!writer.Commit()) return Report(kExitBadInput, writer.error());
    return kExitOk;
}

}  // namespace tactivo::cli

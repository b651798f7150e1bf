#include <algorithm>
#include <string>
#include <vector>

#include "audio/output_device.h"
#include "audio/playback_chain.h"
#include "cli/cli_status.h"
#include "cli/commands.h"
#include "cli/engine_session.h"
#include "cli/terminal.h"
#include "cli/wave_writer.h"
#include "engine/click_track_source.h"

namespace tactivo::cli {

namespace {

std::string OutputName(const CommandLine& line) {
    return line.outputPath == WaveWriter::kStandardOutput ? "standard output" : line.outputPath;
}

}  // namespace

int RunRender(const CommandLine& line) {
    EngineSession session;
    if (const int status = session.Begin(line.run); status != kExitOk) return status;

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
    std::vector<Sample> samples(static_cast<std::size_t>(kMaxReadFrames) * channels);
    std::vector<std::int16_t> pcm(samples.size());
    for (std::uint64_t done = 0; done < frames;) {
        if (StopSignalReceived()) {
            if (writer.WritesDirectly()) {
                return Report(kExitInterrupted, "interrupted; " + OutputName(line) + " got part of the track");
            }
            return Report(kExitInterrupted, "interrupted; nothing was written to " + OutputName(line));
        }
        const auto n = static_cast<std::int32_t>(std::min<std::uint64_t>(kMaxReadFrames, frames - done));
        output->Read(samples.data(), n);
        const std::size_t count = static_cast<std::size_t>(n) * channels;
        std::transform(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(count), pcm.begin(),
                       InternalTo16Bit);
        if (!writer.Write(pcm.data(), count)) return Report(kExitBadInput, writer.error());
        done += static_cast<std::uint64_t>(n);
    }
    if (!writer.Commit()) return Report(kExitBadInput, writer.error());
    return kExitOk;
}

}  // namespace tactivo::cli

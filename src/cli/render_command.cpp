/*
 * Renders the click track of a run to a WAVE file or standard output without opening an audio
 * device. RunRender puts an empty device layer in place, starts the session and song, builds the
 * source chain and settles the number of frames before it opens the output. RenderPcm then pulls
 * samples from the chain and passes blocks through FileSink to the WaveWriter and the progress
 * line. Success is returned only after Commit.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/output_device.h"
#include "audio/playback_chain.h"
#include "audio/wave_out.h"
#include "cli/cli_status.h"
#include "cli/commands.h"
#include "cli/engine_session.h"
#include "cli/render_loop.h"
#include "cli/render_progress.h"
#include "cli/song_request.h"
#include "cli/terminal.h"
#include "cli/wave_writer.h"
#include "base/text_encoding.h"

namespace tactivo::cli {
namespace {

// A render writes a file and opens no device, so the system's devices are never looked up:
// the engine's player is configured against this empty layer instead.
class NoDevicesLayer : public WaveOutLayer {
public:
    std::int32_t RefreshDevices() override { return 0; }
    std::int32_t DeviceCount() override { return 0; }
    std::string DeviceName(std::int32_t) override { return {}; }
    WaveOutResult Open(std::int32_t, const WaveFormat&, LEvent&, WaveOpenMode,
                       std::unique_ptr<WaveOutStream>&) override {
        // The stream pointer is left untouched, so a caller must go by the result and not by the
        // pointer.
        return kWaveBadDevice;
    }
    WaveOutResult SetVolume(std::int32_t, std::uint32_t) override { return kWaveBadDevice; }
    WaveOutResult GetVolume(std::int32_t, std::uint32_t&) override { return kWaveBadDevice; }
};

// Joins RenderPcm to the writer, the stop signal and the progress line. It holds references only,
// so writer and progress must outlive it; RunRender declares both before it.
class FileSink : public PcmSink {
public:
    FileSink(WaveWriter& writer, RenderProgress& progress) : writer_(writer), progress_(progress) {}
    bool Write(const std::int16_t* samples, std::size_t count) override { return writer_.Write(samples, count); }
    bool StopRequested() override { return StopSignalReceived(); }
    void Rendered(std::uint64_t frames) override { progress_.Update(frames); }

private:
    WaveWriter& writer_;
    RenderProgress& progress_;
};

bool SameFile(const std::string& a, const std::u16string& b) {
    // Device and inode are compared rather than path text, so another spelling, a symbolic link or
    // a hard link still counts as the same file. If either path cannot be examined, as with an
    // output that does not exist yet, the answer is false.
    struct stat first {}, second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(Utf8FromUtf16(b).c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// The sound file of this run that the output names, if any: writing over it would change the
// sound of every later run.
std::optional<std::u16string> OutputIsAnInput(const CommandLine& line, const MetronomeEngine& engine) {
    // Standard output is no path that could be compared with the sound files.
    if (line.outputPath == WaveWriter::kStandardOutput) return std::nullopt;
    std::vector<std::u16string> inputs;
    for (const SoundOptionNames& sound : kSoundOptions) {
        const SoundOption& option = line.run.Sound(sound.slot);
        // A file typed for this run takes the place of the engine's own path for that slot, so the
        // replaced sound is not compared.
        inputs.push_back(option.file ? Utf16FromBytes(*option.file) : engine.SoundPath(sound.slot));
    }
    if (line.run.practice.polySoundFile) inputs.push_back(Utf16FromBytes(*line.run.practice.polySoundFile));
    for (const std::u16string& input : inputs) {
        if (SameFile(line.outputPath, input)) return input;
    }
    return std::nullopt;
}

std::string OutputName(const CommandLine& line) {
    return line.outputPath == WaveWriter::kStandardOutput ? "standard output" : line.outputPath;
}

}  // namespace

int RunRender(const CommandLine& line) {
    // The layer and its scope come before the session because locals are destroyed in reverse
    // order: the layer is there when the engine starts and still there when the session ends.
    NoDevicesLayer noDevices;
    const ScopedWaveOutLayer fileOnly(noDevices);
    EngineSession session;
    if (const int status = session.Begin(line.run, "rendering"); status != kExitOk) return status;
    std::shared_ptr<const Song> song;
    // The song is dereferenced below only when neither --frames nor --seconds was given; --frames
    // wins if both are set.
    if (const int status = StartSong(line, session, song); status != kExitOk) return status;

    // The chain a playback started now would hand the device.
    const SourceRef track = session.engine().NewClickTrack();
    if (!track->IsUsable()) {
        return Report(kExitFailed, "the click track cannot play (status " +
                                       std::to_string(track->Status()) + ")");
    }
    const SourceRef output = PlaybackChain(track);

    const int channels = output->Channels();
    // A map without a length given is written whole: the file ends where the map does.
    const std::uint64_t frames =
        line.frames    ? *line.frames
        : line.seconds ? line.seconds->FramesAt(output->SampleRate())
                       : static_cast<std::uint64_t>(SongFrames(
                             *song, output->SampleRate(), static_cast<std::int64_t>(WaveWriter::MaxFrames(channels)) + 1));
    // The largest size itself is allowed. SongFrames was handed that size plus one, so a result at
    // that value fails here instead of passing as a file that just fits.
    if (frames > WaveWriter::MaxFrames(channels)) {
        // Name what was typed: a length in seconds becomes a frame count nobody asked for.
        const std::string asked = line.frames    ? "--frames " + std::to_string(*line.frames)
                                  : line.seconds ? "--seconds " + line.seconds->text
                                                 : "--map " + *line.song.mapPath;
        return Report(kExitBadInput, "'" + asked + "' is too long for a WAVE file (at most " +
                                         std::to_string(WaveWriter::MaxFrames(channels)) + " frames)");
    }
    // This check has to come before the writer opens the path, so that a refusal leaves the sound
    // file as it was.
    if (const auto input = OutputIsAnInput(line, session.engine())) {
        return Report(kExitBadInput, "'" + line.outputPath + "' is a sound this render reads ('" +
                                         Utf8FromUtf16(*input) + "'); choose another output");
    }
    WaveWriter writer;
    // The writer is told the full length before the first sample, which is why frames had to be
    // settled above.
    if (!writer.Open(line.outputPath, output->SampleRate(), channels, frames)) {
        return Report(kExitBadInput, writer.error());
    }

    // A long render may be interrupted: stop between blocks so the temporary file goes too.
    InstallStopSignalHandlers();
    // Progress goes to standard error because standard output may be carrying the WAVE data.
    RenderProgress progress(frames, output->SampleRate(), SystemClock(), stderr, ::isatty(STDERR_FILENO) != 0);
    FileSink sink(writer, progress);
    switch (RenderPcm(*output, frames, sink)) {
        case RenderEnd::kDone: break;
        case RenderEnd::kStopped:
            // The progress line is removed before the message, which would otherwise be appended
            // to it.
            progress.Clear();
            // Blocks written directly cannot be taken back, unlike those of a file that waits for
            // Commit, so the two cases need different messages.
            if (writer.WritesDirectly()) {
                return Report(kExitInterrupted, "interrupted; " + OutputName(line) + " got part of the track");
            }
            return Report(kExitInterrupted, "interrupted; nothing was written to " + OutputName(line));
        case RenderEnd::kWriteFailed:
            progress.Clear();
            return Report(kExitBadInput, writer.error());
    }
    progress.Clear();
    // Commit can fail even after every block was accepted, so its result decides the exit code.
    if (!writer.Commit()) return Report(kExitBadInput, writer.error());
    return kExitOk;
}

}  // namespace tactivo::cli

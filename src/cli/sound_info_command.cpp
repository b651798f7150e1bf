/*
 * Prints what a sound check finds in a file as key=value lines, then how the output would play it.
 * The second part builds an engine only to ask which rate it would choose; no playback is started.
 * An unusable sound still gets the check's values and the output rate, but no played or pitch
 * line.
 */
#include <cstdio>

#include "base/event_loop.h"
#include "base/text_encoding.h"
#include "cli/cli_status.h"
#include "cli/commands.h"
#include "engine/metronome_engine.h"
#include "engine/usable_sound.h"

namespace tactivo::cli {

int RunSoundInfo(const CommandLine& line) {
    const SoundCheck check = CheckSound(Utf16FromBytes(line.soundFile));
    LSoundSource& source = *check.source;
    std::printf("status=%d\n", static_cast<int>(source.Status()));
    std::printf("rate=%d\n", static_cast<int>(source.SampleRate()));
    std::printf("channels=%d\n", static_cast<int>(source.Channels()));
    std::printf("peak=%d\n", static_cast<int>(source.Peak()));
    std::printf("length=%d\n", static_cast<int>(check.lengthFrames));
    std::printf("milliseconds=%d\n", static_cast<int>(check.milliseconds));
    std::printf("usable=%d\n", check.usable ? 1 : 0);

    // How the output would play it: at the rate the stored beat sound and device give, as
    // recorded, resampled to it, or frame for frame (higher or lower than recorded).
    EventLoop loop;
    MetronomeEngine engine(loop, StoredSettings::kLeaveUnchanged);
    engine.LoadSounds();
    const OutputRate output = engine.ChosenOutputRate();
    std::printf("output-rate=%d\n", static_cast<int>(output.rate));
    std::printf("output-rate-from=%s\n", OutputRateReasonText(output.reason));
    if (check.usable) {
        // Equal rates are tested first, so the resampled flag decides only when the rates differ.
        const char* played = source.SampleRate() == output.rate ? "as recorded"
                             : output.resampled                 ? "resampled"
                                                                : "frame for frame";
        std::printf("played=%s\n", played);
        // Frame for frame, a 22050 Hz file on a 44100 Hz output gives 44100 / 22050 = 2.000, an
        // octave up; resampling keeps the pitch at 1.000.
        const double pitch = output.resampled ? 1.0 : static_cast<double>(output.rate) / source.SampleRate();
        std::printf("pitch=%.3f\n", pitch);
    }
    return FinishOutput();
}

}  // namespace tactivo::cli

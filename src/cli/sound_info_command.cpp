#include <cstdio>

#include "base/text_encoding.h"
#include "cli/cli_status.h"
#include "cli/commands.h"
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
    return FinishOutput();
}

}  // namespace tactivo::cli

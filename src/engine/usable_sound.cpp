#include "engine/usable_sound.h"

#include <cstdint>

#include "audio/frame_math.h"
#include "audio/sound_file.h"

namespace tactivo {

std::int32_t SoundMilliseconds(std::int32_t lengthFrames, std::int32_t rateHz) {
    return FramesToMilliseconds(lengthFrames, rateHz);
}

SoundCheck CheckSound(const std::u16string& path) {
    SoundCheck check;
    check.source = OpenSoundFile(path);
    check.lengthFrames = check.source->GetLength();
    check.milliseconds = SoundMilliseconds(check.lengthFrames, check.source->SampleRate());
    check.usable = check.source->IsUsable() && check.milliseconds > 0 &&
                   check.milliseconds < kUsableSoundLimitMs;
    return check;
}

bool IsUsableSound(const std::u16string& path) { return CheckSound(path).usable; }

}  // namespace tactivo

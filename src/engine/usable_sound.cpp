#include "engine/usable_sound.h"

#include <algorithm>
#include <cstdint>

#include "audio/sound_file.h"

namespace tactivo {

std::int32_t SoundMilliseconds(std::int32_t lengthFrames, std::int32_t rateHz) {
    if (rateHz <= 0) return 0;
    // 64 bits for the products: a long file at a high rate would overflow 32.
    const std::int64_t frames = lengthFrames;
    const std::int64_t ms = (frames / rateHz) * 1000 + ((frames % rateHz) * 1000) / rateHz;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(ms, INT32_MIN, INT32_MAX));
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

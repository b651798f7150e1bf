/*
 * Decides whether a sound file is short enough to play and words the refusal. CheckSound gathers
 * the source, its length and the verdict once, and UnusableSoundReason works from that result
 * without opening the file again.
 */
#include "engine/usable_sound.h"

#include <cstdint>
#include <string>

#include "audio/frame_math.h"
#include "audio/sound_file.h"
#include "base/text_encoding.h"

namespace tactivo {

std::int32_t SoundMilliseconds(std::int32_t lengthFrames, std::int32_t rateHz) {
    return FramesToMilliseconds(lengthFrames, rateHz);
}

SoundCheck CheckSound(const std::u16string& path) {
    SoundCheck check;
    check.source = OpenSoundFile(path);
    check.lengthFrames = check.source->GetLength();
    check.milliseconds = SoundMilliseconds(check.lengthFrames, check.source->SampleRate());
    // Whole milliseconds round down: at 44100 Hz, 11024 frames count as 249 and pass, 11025 make
    // 250 and fail.
    check.usable = check.source->IsUsable() && check.milliseconds > 0 &&
                   check.milliseconds < kUsableSoundLimitMs;
    return check;
}

std::u16string UnusableSoundReason(const SoundCheck& check) {
    if (check.usable) return {};
    switch (check.source->Status()) {
        // The source itself is fine, so the length ruled it out and the messages after the switch
        // apply.
        case kSourceUsable: break;
        case kSourceCannotOpen: return u"the file cannot be opened";
        case kSourceUnsupported:
        case kSourceRefused: return u"its encoding is not one Tactivo plays";
        default: return u"it is not a sound file Tactivo can read";
    }
    const std::u16string length = Utf16FromUtf8(std::to_string(check.milliseconds)) + u" ms: a sound must be ";
    if (check.milliseconds <= 0) return length + u"longer than 0 ms";
    return length + u"shorter than " + Utf16FromUtf8(std::to_string(kUsableSoundLimitMs)) + u" ms";
}

bool IsUsableSound(const std::u16string& path) { return CheckSound(path).usable; }

}  // namespace tactivo

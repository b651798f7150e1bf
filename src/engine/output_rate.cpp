/*
 * Settles the one rate the output plays at, then converts a sound to it only if the choice asks
 * for resampling and the rates differ.
 */
#include "engine/output_rate.h"

#include "audio/resampled_sound.h"

namespace tactivo {

OutputRate ChooseOutputRate(std::int32_t beatRate, std::int32_t deviceRate, bool resampleSounds) {
    // Equal rates fall through: at 48000 and 48000 the reason stays kBeatSound and resampleSounds
    // still decides.
    if (deviceRate > 0 && deviceRate != beatRate) {
        return {deviceRate, OutputRate::Reason::kDevice, true};
    }
    return {beatRate, OutputRate::Reason::kBeatSound, resampleSounds};
}

SourceRef SoundAtOutputRate(const SourceRef& sound, const OutputRate& output) {
    if (!output.resampled || sound->SampleRate() == output.rate) return sound;
    return ResampleSound(sound, output.rate);
}

const char* OutputRateReasonText(OutputRate::Reason reason) {
    return reason == OutputRate::Reason::kDevice ? "the output device's own rate" : "the beat sound's rate";
}

}  // namespace tactivo

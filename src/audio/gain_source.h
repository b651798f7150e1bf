#pragma once

#include "audio/fixed_point_gain.h"
#include "audio/sound_source.h"

namespace tactivo {

// Query code: the level a sound plays at, 8.24 (unity: as recorded). Asked with unity; every
// gain stage on the way multiplies the value by its own gain.
inline constexpr std::int32_t kQuerySoundLevel = 8;

// The sound's level as that query answers it: 1 as recorded (also for a sound with no gain
// stage), 0 silent.
float SoundLevelOf(LSoundSource& sound);

// A per-sound level: every sample becomes (s * gainQ9) >> 9. Unity passes samples untouched,
// 0 (-55 dB and below) is silence. Built by LAmplifyEffect.
class LGainSource : public LFilterSource {
public:
    // peak: what the stage claims it can produce (the inner peak, or more when it raises).
    LGainSource(SourceRef inner, std::int32_t gainQ9, std::int32_t peak);

    void Read(Sample* out, std::int32_t frames) override;
    bool Query(std::int32_t code, std::int32_t& value) override;

    std::int32_t GainQ9() const { return gainQ9_; }

private:
    std::int32_t gainQ9_;
};

}  // namespace tactivo

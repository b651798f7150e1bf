#pragma once

#include "audio/fixed_point_gain.h"
#include "audio/sound_source.h"

namespace tactivo {

// A per-sound level: every sample becomes (s * gainQ9) >> 9. Unity passes samples untouched,
// 0 (-55 dB and below) is silence. Built by LAmplifyEffect.
class LGainSource : public LFilterSource {
public:
    // peak: what the stage claims it can produce (the inner peak, or more when it raises).
    LGainSource(SourceRef inner, std::int32_t gainQ9, std::int32_t peak);

    void Read(Sample* out, std::int32_t frames) override;

    std::int32_t GainQ9() const { return gainQ9_; }

private:
    std::int32_t gainQ9_;
};

}  // namespace tactivo

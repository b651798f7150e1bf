#pragma once

#include "audio/audio_effect.h"

namespace tactivo {

// Wraps a source that can exceed the threshold in a look-ahead limiter; a source that cannot
// is passed on as it is. Parameter: the threshold, an internal-sample magnitude.
class LPeakLimiterEffect : public LAudioEffect {
public:
    explicit LPeakLimiterEffect(std::int32_t threshold);

    void Apply(SourceRef& out, const SourceRef& in) override;

    std::int32_t Threshold() const { return Parameter(); }
};

}  // namespace tactivo

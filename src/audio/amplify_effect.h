#pragma once

#include "audio/audio_effect.h"

namespace tactivo {

// Wraps a source in a gain stage. Parameter: the gain in 8.24 (see DecibelGain).
class LAmplifyEffect : public LAudioEffect {
public:
    explicit LAmplifyEffect(std::int32_t gain824);

    void Apply(SourceRef& out, const SourceRef& in) override;
    std::u16string Name() const override;

    std::int32_t Gain() const { return Parameter(); }
    void SetGain(std::int32_t gain824) { SetParameter(gain824); }
};

}  // namespace tactivo

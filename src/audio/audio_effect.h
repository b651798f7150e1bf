#pragma once

#include <cstdint>
#include <string>

#include "audio/sound_source.h"

namespace tactivo {

// An effect turns a source into a processed source. Effects are short-lived: created where
// they are needed, applied, dropped; what they build lives as long as it is referenced.
class LAudioEffect {
public:
    explicit LAudioEffect(std::int32_t parameter) : parameter_(parameter) {}
    virtual ~LAudioEffect() = default;

    LAudioEffect(const LAudioEffect&) = delete;
    LAudioEffect& operator=(const LAudioEffect&) = delete;

    // out becomes the processed source over in (which may be in itself).
    virtual void Apply(SourceRef& out, const SourceRef& in) = 0;
    // At most kMaxTextChars characters.
    virtual std::u16string Name() const;

    // What the parameter means is up to each effect.
    std::int32_t Parameter() const { return parameter_; }
    void SetParameter(std::int32_t parameter) { parameter_ = parameter; }
    std::uint8_t Flags() const { return flags_; }

private:
    std::uint8_t flags_ = 0;  // no effect of ours sets any
    std::int32_t parameter_;
};

}  // namespace tactivo

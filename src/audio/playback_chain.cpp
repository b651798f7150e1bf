#include "audio/playback_chain.h"

#include "audio/peak_limiter_effect.h"

namespace tactivo {

namespace {

// What the device converts to 16 bits without wrapping; anything louder goes through a limiter.
constexpr std::int32_t kLimiterThreshold = kFullScale16Internal;

}  // namespace

SourceRef PlaybackChain(const SourceRef& source) {
    if (source->Peak() <= kLimiterThreshold) return source;
    SourceRef limited;
    LPeakLimiterEffect(kLimiterThreshold).Apply(limited, source);
    return limited;
}

}  // namespace tactivo

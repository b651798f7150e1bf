/*
 * Compares the source's declared peak with the threshold when applied; a peak equal to it still
 * passes the source through unwrapped.
 */
#include "audio/peak_limiter_effect.h"

#include "audio/peak_limiter_source.h"

namespace tactivo {

LPeakLimiterEffect::LPeakLimiterEffect(std::int32_t threshold) : LAudioEffect(threshold) {}

void LPeakLimiterEffect::Apply(SourceRef& out, const SourceRef& in) {
    if (in->Peak() > Threshold()) {
        out = MakeSource<LPeakLimiterSource>(in, Threshold());
    } else {
        out = in;
    }
}

}  // namespace tactivo

#include "audio/amplify_effect.h"

#include "audio/decibel_table.h"
#include "audio/gain_source.h"

namespace tactivo {

namespace {
// 8.24 to Q9 drops 15 fraction bits.
constexpr int kGain824ToQ9Shift = 15;
// What a raised sound claims as its peak, so that the player always limits it.
constexpr std::int32_t kRaisedPeak = 2097152;
}  // namespace

LAmplifyEffect::LAmplifyEffect(std::int32_t gain824) : LAudioEffect(gain824) {}

void LAmplifyEffect::Apply(SourceRef& out, const SourceRef& in) {
    const std::int32_t gain824 = Gain();
    const std::int32_t peak = gain824 > kUnityGain824 ? kRaisedPeak : in->Peak();
    out = MakeSource<LGainSource>(in, gain824 >> kGain824ToQ9Shift, peak);
}

std::u16string LAmplifyEffect::Name() const { return u"Amplify"; }

}  // namespace tactivo

#include "audio/gain_source.h"

#include <algorithm>
#include <limits>

namespace tactivo {

namespace {
constexpr int kQ9Shift = 9;
}  // namespace

LGainSource::LGainSource(SourceRef inner, std::int32_t gainQ9, std::int32_t peak)
    : LFilterSource(std::move(inner)), gainQ9_(gainQ9) {
    SetPeak(peak);
}

void LGainSource::Read(Sample* out, std::int32_t frames) {
    Inner().Read(out, frames);
    if (gainQ9_ == kUnityGainQ9) {
        return;
    }
    // A 64-bit product: gains up to +43 dB would overflow 32 bits on loud samples.
    // The shift floors, as an arithmetic shift of the 32-bit product would.
    constexpr std::int64_t kLow = std::numeric_limits<Sample>::min();
    constexpr std::int64_t kHigh = std::numeric_limits<Sample>::max();
    const std::int64_t gain = gainQ9_;
    const std::int32_t count = std::max(frames, 0) * Channels();
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int64_t scaled = (static_cast<std::int64_t>(out[i]) * gain) >> kQ9Shift;
        out[i] = static_cast<Sample>(std::clamp(scaled, kLow, kHigh));
    }
}

}  // namespace tactivo

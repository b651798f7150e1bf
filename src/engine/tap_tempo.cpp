/*
 * Keeps recent taps in a ring and divides the span from the oldest to the newest by the number of
 * intervals between them.
 */
#include "engine/tap_tempo.h"

#include <cmath>

#include "base/tick_count.h"

namespace tactivo {

std::optional<std::int32_t> TapTempo::Tap(std::uint32_t nowMs) {
    if (count_ > 0) {
        const std::uint32_t lastMs = tapsMs_[(next_ + kMaxTaps - 1) % kMaxTaps];
        if (TicksBetween(lastMs, nowMs) >= kPauseMs) count_ = 0;
    }
    tapsMs_[next_] = nowMs;
    next_ = (next_ + 1) % kMaxTaps;
    if (count_ < kMaxTaps) ++count_;
    if (count_ < 2) return std::nullopt;

    const std::uint32_t firstMs = tapsMs_[(next_ + kMaxTaps - count_) % kMaxTaps];
    const double spanMs = TicksBetween(firstMs, nowMs);
    if (spanMs <= 0) return std::nullopt;  // taps at one and the same tick
    // Four taps over 1500 ms hold three intervals of 500 ms, which gives 120.
    const double intervalMs = spanMs / static_cast<double>(count_ - 1);
    return static_cast<std::int32_t>(std::lround(60000.0 / intervalMs));
}

}  // namespace tactivo

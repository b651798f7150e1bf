/*
 * Serves TickCount() as the process-wide clock, created on the first SystemClock() call.
 */
#include "base/clock.h"

#include "base/tick_count.h"

namespace tactivo {

std::uint32_t MonotonicClock::NowMs() const { return TickCount(); }

const Clock& SystemClock() {
    static const MonotonicClock clock;
    return clock;
}

}  // namespace tactivo

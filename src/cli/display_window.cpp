#include "cli/display_window.h"

#include <algorithm>
#include <utility>

#include "engine/metronome_engine.h"

namespace tactivo::cli {

namespace {

// A tick this much after the change finds the line changed, whatever the rounding.
constexpr std::int32_t kPastChangeMs = 1;

}  // namespace

void DisplayWindow::StartTimer(std::uint32_t id, std::int32_t intervalMs, std::function<void()> callback) {
    const std::int32_t untilChange =
        id == MetronomeEngine::kTickTimer && pacer_ != nullptr ? pacer_->MsUntilLineChanges() : -1;
    if (untilChange < 0) return coarse_.StartTimer(id, intervalMs, std::move(callback));
    const std::int32_t ms = std::max(intervalMs, std::min(untilChange + kPastChangeMs, kMaxPacedTickMs));
    loop_.StartTimer(id, ms, std::move(callback));
}

}  // namespace tactivo::cli

#include "ui/frontpanel/practice_display.h"

#include <algorithm>
#include <cmath>

namespace tactivo {

namespace {
constexpr std::int64_t kMsPerSecond = 1000;
}  // namespace

PracticeView ViewOfBar(const PlayingBar& bar, std::int64_t heardFrame, std::int32_t sampleRate,
                       std::int32_t startTempo, std::int64_t firstBarNumber, std::uint32_t playbackStartMs) {
    PracticeView view;
    view.dimmed = bar.muted;
    if (bar.countIn && bar.beats > 0 && bar.frames > 0) {
        const std::int64_t into = std::clamp<std::int64_t>(heardFrame - bar.startFrame, 0, bar.frames - 1);
        const std::int64_t beat = into * bar.beats / bar.frames;
        const std::int64_t barsAfter = -bar.number - 1;
        view.countInBeats = static_cast<std::int32_t>(barsAfter * bar.beats + bar.beats - beat);
    }
    if (bar.tempo > 0 && bar.tempo != startTempo && sampleRate > 0) {
        view.tempo = bar.tempo;
        if (bar.beats > 0) view.barBeat = {static_cast<std::uint64_t>(bar.frames / bar.beats), sampleRate};
        view.barStartMs = playbackStartMs + static_cast<std::uint32_t>(bar.startFrame * kMsPerSecond / sampleRate);
        view.oddBeatsBefore = ((bar.number - firstBarNumber) * bar.beats) % 2 != 0;
    }
    return view;
}

BeatMoment PracticeMoment(BeatMoment plain, const PracticeView& view) {
    plain.dimmed = view.dimmed;
    if (view.barStartMs && view.barBeat.IsKnown()) {
        plain.beat = view.barBeat;
        // One beat earlier keeps the swing's direction going on across the bar line.
        const auto beatMs = static_cast<std::uint32_t>(std::lround(view.barBeat.PeriodMs()));
        plain.startMs = *view.barStartMs - (view.oddBeatsBefore ? beatMs : 0);
    }
    return plain;
}

}  // namespace tactivo

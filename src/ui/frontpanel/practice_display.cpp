#include "ui/frontpanel/practice_display.h"

namespace tactivo {

namespace {
constexpr std::int64_t kMsPerSecond = 1000;

// The first whole millisecond at which frame is heard, by the reckoning of the heard frame.
std::uint32_t MsOfFrame(std::int64_t frame, std::int32_t sampleRate) {
    return static_cast<std::uint32_t>((frame * kMsPerSecond + sampleRate - 1) / sampleRate);
}
}  // namespace

PracticeView ViewOfBar(const PlayingBar& bar, std::int64_t heardFrame, std::int32_t sampleRate,
                       std::optional<std::int32_t> panelTempo, std::uint32_t playbackStartMs) {
    PracticeView view;
    view.dimmed = bar.muted;
    if (bar.beats <= 0 || bar.frames <= 0 || sampleRate <= 0) return view;
    const std::int32_t beat = bar.BeatAt(heardFrame);
    if (bar.countIn) {
        const std::int64_t barsAfter = -bar.number - 1;
        view.countInBeats = static_cast<std::int32_t>(barsAfter * bar.beats + bar.beats - beat);
    }
    // The ball follows the bars of a song always, and a practice's once it has moved the tempo.
    const bool follows = !panelTempo || (bar.tempo > 0 && bar.tempo != *panelTempo);
    if (!follows) return view;
    if (bar.tempo > 0) view.tempo = bar.tempo;
    const auto b = static_cast<std::size_t>(beat);
    view.beat = {static_cast<std::uint64_t>(bar.beatStart[b + 1] - bar.beatStart[b]), sampleRate};
    view.beatStartMs = playbackStartMs + MsOfFrame(bar.startFrame + bar.beatStart[b], sampleRate);
    view.oddBeatsBefore = (bar.beatsBefore + beat) % 2 != 0;
    return view;
}

BeatMoment PracticeMoment(BeatMoment plain, const PracticeView& view) {
    plain.dimmed = view.dimmed;
    if (view.beatStartMs && view.beat.IsKnown()) {
        plain.beat = view.beat;
        // One beat earlier keeps the swing's direction going on from the beat before.
        plain.startMs = *view.beatStartMs - (view.oddBeatsBefore ? static_cast<std::uint32_t>(FirstMsOfBeat(view.beat, 1)) : 0);
    }
    return plain;
}

}  // namespace tactivo

#pragma once

#include <cstdint>
#include <optional>

#include "engine/practice_channel.h"
#include "ui/frontpanel/beat_picture.h"

namespace tactivo {

// What the front panel shows of a practice or a song at the moment heard: its places and sizes
// stay the same, only what they show changes.
struct PracticeView {
    std::optional<std::int32_t> tempo;         // the bar's, while it differs from the panel's
    std::optional<std::int32_t> countInBeats;  // beats left in the count-in, this one included
    bool dimmed = false;                       // a muted bar: the ball swings on, drawn dim
    // While the ball follows the bars: the heard beat's start (tick count), whether an odd
    // number of beats went before it, and its length as its clicks play it.
    std::optional<std::uint32_t> beatStartMs;
    bool oddBeatsBefore = false;
    HeardBeat beat;
};

// bar: the bar heard at heardFrame; panelTempo: the front panel's own tempo, or nothing while a
// song plays (the ball then follows every bar: a map's beats need not lie on the panel's grid);
// playbackStartMs: when the playback's first frame was heard.
PracticeView ViewOfBar(const PlayingBar& bar, std::int64_t heardFrame, std::int32_t sampleRate,
                       std::optional<std::int32_t> panelTempo, std::uint32_t playbackStartMs);

// The ball's moment: the plain one, dimmed in a muted bar and, while the ball follows the
// bars, swinging through the heard beat from its start.
BeatMoment PracticeMoment(BeatMoment plain, const PracticeView& view);

}  // namespace tactivo

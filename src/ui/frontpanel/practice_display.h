#pragma once

#include <cstdint>
#include <optional>

#include "engine/practice_channel.h"
#include "ui/frontpanel/beat_picture.h"

namespace tactivo {

// What the front panel shows of a practice at the moment heard: its places and sizes stay
// the same, only what they show changes.
struct PracticeView {
    std::optional<std::int32_t> tempo;         // the bar's, while a trainer has moved it
    std::optional<std::int32_t> countInBeats;  // beats left in the count-in, this one included
    bool dimmed = false;                       // a muted bar: the ball swings on, drawn dim
    // Where the ball counts its beats from while the tempo is the bar's own: the bar's start
    // (tick count) and whether an odd number of beats went before it.
    std::optional<std::uint32_t> barStartMs;
    bool oddBeatsBefore = false;
    HeardBeat barBeat;  // one beat of the bar, as its clicks play it
};

// bar: the bar heard at heardFrame; startTempo: the engine's; firstBarNumber: of the playback
// (minus its count-in); playbackStartMs: when its first frame was heard.
PracticeView ViewOfBar(const PlayingBar& bar, std::int64_t heardFrame, std::int32_t sampleRate,
                       std::int32_t startTempo, std::int64_t firstBarNumber, std::uint32_t playbackStartMs);

// The ball's moment: the plain one, dimmed in a muted bar and, while a trainer has moved the
// tempo, swinging at the bar's tempo from the bar's start.
BeatMoment PracticeMoment(BeatMoment plain, const PracticeView& view);

}  // namespace tactivo

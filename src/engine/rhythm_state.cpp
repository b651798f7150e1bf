/*
 * Picks one of the three sounds by slot and turns tempo and subdivision into frame counts at the
 * beat sound's rate, the same rate the heard beat is built with.
 */
#include "engine/rhythm_state.h"

#include "engine/rhythm_tables.h"
#include "engine/rhythm_timing.h"

namespace tactivo {

SourceRef& RhythmState::Sound(SoundSlot slot) {
    switch (slot) {
        case SoundSlot::kAccent: return accentSound;
        case SoundSlot::kClick: return clickSound;
        case SoundSlot::kBeat: break;
    }
    return beatSound;
}

void RhythmState::UpdateFrameCounts() {
    if (tempo == 0) tempo = kMinTempo;
    samplesPerBeat = SamplesPerBeat(beatSound->SampleRate(), tempo);
    // Divides the beat length computed just above, so the order matters.
    samplesPerClick = SamplesPerClick(samplesPerBeat, subdivisions);
}

HeardBeat HeardBeatOf(const RhythmState& rhythm) {
    return HeardBeatOf(rhythm.samplesPerClick, rhythm.subdivisions, rhythm.beatSound->SampleRate());
}

}  // namespace tactivo

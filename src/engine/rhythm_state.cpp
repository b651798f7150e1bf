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
    samplesPerClick = SamplesPerClick(samplesPerBeat, subdivisions);
}

HeardBeat HeardBeatOf(const RhythmState& rhythm) {
    return HeardBeatOf(rhythm.samplesPerClick, rhythm.subdivisions, rhythm.beatSound->SampleRate());
}

SoundSlot RhythmState::ChooseNextClickSound() {
    // Out-of-range values never come from the setters; treat them as the plainest rhythm
    // rather than divide by zero or read past the pattern.
    const std::int32_t clicksPerBeat = subdivisions < 1 ? 1 : subdivisions;
    if (clickInBeat < 0 || clickInBeat >= clicksPerBeat) clickInBeat = 0;

    SoundSlot slot = SoundSlot::kClick;
    if (clicksPerBeat == 1 || clickInBeat % clicksPerBeat == 0) {
        slot = SoundSlot::kBeat;
        if (measureIndex > 0 && measureIndex < kMeasureCount) {
            const auto& pattern = MeasureTable[static_cast<std::size_t>(measureIndex)].pattern;
            if (beatInMeasure < 0 || beatInMeasure >= kMeasurePatternMarks) beatInMeasure = 0;
            if (pattern[static_cast<std::size_t>(beatInMeasure)] == kMarkAccent) {
                slot = SoundSlot::kAccent;
            }
            ++beatInMeasure;
            if (beatInMeasure >= kMeasurePatternMarks ||
                pattern[static_cast<std::size_t>(beatInMeasure)] == kMarkEnd) {
                beatInMeasure = 0;
            }
        }
    }
    if (++clickInBeat >= clicksPerBeat) clickInBeat = 0;

    currentSound = slot;
    soundLength = PlayableLength(Sound(slot)->GetLength(), samplesPerClick);
    return slot;
}

void RhythmState::RewindToMeasureStart() {
    positionInBeat = 0;
    positionInClick = 0;
    soundLength = 0;
    beatInMeasure = 0;
    clickInBeat = 0;
    currentSound = SoundSlot::kBeat;
}

}  // namespace tactivo

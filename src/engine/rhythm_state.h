#pragma once

#include <cstdint>

#include "audio/sound_source.h"
#include "engine/rhythm_timing.h"

namespace tactivo {

// Which of the record's three sound slots a click interval plays.
enum class SoundSlot : std::uint8_t { kBeat, kAccent, kClick };

// The current rhythm and its three sounds. Every click-track source owns a copy and never
// touches the engine's again. Copying takes a further reference on each sound, so the copies
// share the sound objects. A plain record: the engine sets tempo, measure and subdivision
// directly and then calls UpdateFrameCounts.
struct RhythmState {
    std::int32_t samplesPerBeat = 0;   // frames per beat cycle
    std::int32_t samplesPerClick = 0;  // frames per click interval

    // A fresh record holds an empty placeholder (status 1) in each slot.
    SourceRef beatSound;
    SourceRef accentSound;
    SourceRef clickSound;

    std::int32_t tempo = 0;          // beats per minute, 10..280 once set
    std::int32_t measureIndex = 0;   // index into MeasureTable
    std::int32_t subdivisions = 1;   // clicks per beat, subdivision index + 1

    SourceRef& Sound(SoundSlot slot);

    // Recomputes samplesPerBeat and samplesPerClick from the beat sound's rate. A tempo still
    // at 0 (a fresh record) becomes the slowest tempo first.
    void UpdateFrameCounts();
};

// The beat this rhythm plays, as heard.
HeardBeat HeardBeatOf(const RhythmState& rhythm);

}  // namespace tactivo

#pragma once

#include <cstdint>

#include "audio/sound_source.h"
#include "engine/rhythm_timing.h"

namespace tactivo {

// Which of the record's three sound slots a click interval plays.
enum class SoundSlot : std::uint8_t { kBeat, kAccent, kClick };

// The current rhythm and its three sounds. The engine keeps one whose counters stay at 0;
// every click-track source owns a copy, walks it and never touches the engine's again.
// Copying takes a further reference on each sound, so the copies share the sound objects.
// A plain record: the engine sets tempo, measure and subdivision directly and then calls
// UpdateFrameCounts.
struct RhythmState {
    std::int32_t samplesPerBeat = 0;   // frames per beat cycle
    std::int32_t positionInBeat = 0;   // frames into the beat cycle, 0 <= value < samplesPerBeat
    std::int32_t samplesPerClick = 0;  // frames per click interval
    std::int32_t positionInClick = 0;  // frames into the click interval, 0 <= value < samplesPerClick
    std::int32_t soundLength = 0;      // frames of the current sound played in this interval

    // A fresh record holds an empty placeholder (status 1) in each slot.
    SourceRef beatSound;
    SourceRef accentSound;
    SourceRef clickSound;
    SoundSlot currentSound = SoundSlot::kBeat;

    std::int32_t tempo = 0;          // beats per minute, 10..280 once set
    std::int32_t measureIndex = 0;   // index into MeasureTable
    std::int32_t subdivisions = 1;   // clicks per beat, subdivision index + 1
    std::int32_t beatInMeasure = 0;  // next mark of the measure pattern, 0..7
    std::int32_t clickInBeat = 0;    // next click within the beat, 0..subdivisions - 1

    SourceRef& Sound(SoundSlot slot);
    SourceRef& CurrentSound() { return Sound(currentSound); }

    // Recomputes samplesPerBeat and samplesPerClick from the beat sound's rate. A tempo still
    // at 0 (a fresh record) becomes the slowest tempo first.
    void UpdateFrameCounts();

    // Chooses the sound of the click interval that starts now: sets currentSound and
    // soundLength and moves clickInBeat and beatInMeasure on to the next click.
    SoundSlot ChooseNextClickSound();

    // Back to the first click of the first beat of a measure, at the start of its interval.
    void RewindToMeasureStart();
};

// The beat this rhythm plays, as heard.
HeardBeat HeardBeatOf(const RhythmState& rhythm);

}  // namespace tactivo

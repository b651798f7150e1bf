#pragma once

#include "engine/rhythm_timing.h"

namespace tactivo::test {

// The beat the click track plays at this tempo and subdivision, from the beat sound's rate.
inline HeardBeat HeardBeatAt(int bpm, int subdivisions = 1, int rate = 44100) {
    return HeardBeatOf(SamplesPerClick(SamplesPerBeat(rate, bpm), subdivisions), subdivisions, rate);
}

}  // namespace tactivo::test

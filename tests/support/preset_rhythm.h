#pragma once

#include <cstdint>

#include "presets/preset_record.h"

namespace tactivo::test {

// A preset's rhythm alone, without a practice.
inline PresetValues PresetRhythm(std::int32_t tempo, std::int32_t measureIndex) {
    PresetValues values;
    values.tempo = tempo;
    values.measureIndex = measureIndex;
    return values;
}

}  // namespace tactivo::test

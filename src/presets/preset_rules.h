#pragma once

#include <cstdint>
#include <string_view>

#include "presets/entry_refusal.h"
#include "presets/preset_record.h"

namespace tactivo {

inline constexpr std::u16string_view kPresetNameMissing = u"Please enter the preset name.";
inline constexpr std::u16string_view kPresetNameTaken =
    u"A preset with same name already exists, please enter a different name.";
inline constexpr std::u16string_view kPresetTempoOutOfRange =
    u"Please enter a valid Tempo value between 10 to 280.";

// What the preset dialog holds when OK is pressed.
struct PresetEntry {
    std::u16string_view name;  // as typed: cut to 259 characters and trimmed here
    PresetValues values;
};

// The tempo field's text as a number: its leading decimal number, 0 when it has none.
std::int32_t TempoFromField(std::u16string_view text);

// Stores the entry as a new preset (oldName empty) or as the preset of that name, after the
// checks in their order: a name, not another preset's (other capitals of oldName are its own),
// a tempo of 10..280. A refusal writes nothing.
SaveResult SavePreset(std::u16string_view oldName, const PresetEntry& entry);

}  // namespace tactivo

#pragma once

#include <optional>
#include <string>

#include "presets/preset_record.h"

namespace tactivo {
class MetronomeEngine;
}

namespace tactivo::cli {

// The record name of the stored preset, sound scheme or setlist of that name (any capitals of A-Z).
// When there is none, prints so and gives nothing.
std::optional<std::u16string> PresetRecordNamed(const std::string& name);
std::optional<std::u16string> SchemeRecordNamed(const std::string& name);
std::optional<std::u16string> SetlistRecordNamed(const std::string& name);

// Deletes the stored preset, sound scheme or setlist of that name; an exit status, the failure said.
int DeletePresetNamed(const std::string& name);
int DeleteSchemeNamed(const std::string& name);
int DeleteSetlistNamed(const std::string& name);

// Sets the preset's rhythm through the engine's setters, as the front panel applies a preset.
void ApplyPresetRhythm(MetronomeEngine& engine, const PresetToApply& preset);

}  // namespace tactivo::cli

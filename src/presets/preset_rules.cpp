/*
 * Checks a typed preset and passes it to the shared record save, which calls back here for the
 * tempo check and for writing the values.
 */
#include "presets/preset_rules.h"

#include "base/text_encoding.h"
#include "base/text_limits.h"
#include "engine/rhythm_tables.h"
#include "presets/named_record_save.h"
#include "presets/record_names.h"
#include "settings/record_file.h"
#include "settings/setting_text.h"

namespace tactivo {

std::int32_t TempoFromField(std::u16string_view text) { return LeadingDecimalNumber(text); }

SaveResult SavePreset(std::u16string_view oldName, const PresetEntry& entry) {
    return SaveNamedRecord(
        PresetFolder(), oldName, entry.name, {kPresetNameMissing, kPresetNameTaken},
        [&]() -> std::optional<EntryRefusal> {
            // Both bounds are accepted. A tempo text with no leading number reads as 0 and is
            // refused below.
            if (entry.values.tempo >= kMinTempo && entry.values.tempo <= kMaxTempo) return std::nullopt;
            return EntryRefusal{EntryField::kTempo, kPresetTempoOutOfRange};
        },
        [&](RecordFile& record, std::u16string_view name) { WritePreset(record, name, entry.values); });
}

}  // namespace tactivo

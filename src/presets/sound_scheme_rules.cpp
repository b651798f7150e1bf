#include "presets/sound_scheme_rules.h"

#include "base/text_limits.h"
#include "presets/record_names.h"
#include "settings/record_file.h"
#include "base/text_encoding.h"

namespace tactivo {
SaveResult SaveSoundScheme(std::u16string_view oldName, std::u16string_view name,
                           const SoundFileSet& files) {
    SaveResult result;
    const std::u16string_view trimmed = TrimSpaces(CutUtf16(name, kMaxTextChars));
    if (trimmed.empty()) {
        result.refusal = EntryRefusal{EntryField::kName, kSchemeNameMissing};
        return result;
    }

    const std::filesystem::path folder = SoundSchemeFolder();
    RecordFile record;
    if (!OpenRecordForEntry(folder, oldName, trimmed, record)) {
        result.refusal = EntryRefusal{EntryField::kName, kSchemeNameTaken};
        return result;
    }

    SoundFileSet cut;
    for (SoundSlot slot : kSoundSlotsInRecordOrder) {
        cut.File(slot) = CutUtf16(files.File(slot), kMaxTextChars);
    }
    WriteSoundScheme(record, trimmed, cut);
    result.recordName = CloseWritten(record);
    return result;
}

}  // namespace tactivo

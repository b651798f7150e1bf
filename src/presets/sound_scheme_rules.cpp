/*
 * Words the refusal of an unusable sound, checks a scheme's name ahead of saving, and stores
 * schemes through the shared named-record save.
 */
#include "presets/sound_scheme_rules.h"

#include "base/text_encoding.h"
#include "base/text_limits.h"
#include "presets/named_record_save.h"
#include "presets/record_names.h"
#include "settings/record_file.h"

namespace tactivo {

std::u16string UnusableSoundMessage(const SoundCheck& check) {
    return std::u16string(kUnusableSoundSentence) + u" This file cannot be used: " +
           UnusableSoundReason(check) + u".";
}

std::optional<EntryRefusal> CheckSchemeName(std::u16string_view oldName, std::u16string_view name) {
    // Cutting comes before trimming, because the cut can leave a space at the end. A name of
    // spaces alone becomes empty and is refused as missing, before the folder is searched.
    const std::u16string_view trimmed = TrimSpaces(CutUtf16(name, kMaxTextChars));
    if (trimmed.empty()) return EntryRefusal{EntryField::kName, kSchemeNameMissing};
    if (NameTakenByAnother(SoundSchemeFolder(), oldName, trimmed)) {
        return EntryRefusal{EntryField::kName, kSchemeNameTaken};
    }
    return std::nullopt;
}

SaveResult SaveSoundScheme(std::u16string_view oldName, std::u16string_view name,
                           const SoundFileSet& files) {
    // The null argument stands where other saves pass a check of their values; a scheme has only
    // its name checked here.
    return SaveNamedRecord(SoundSchemeFolder(), oldName, name, {kSchemeNameMissing, kSchemeNameTaken}, nullptr,
                           [&](RecordFile& record, std::u16string_view trimmed) {
                               SoundFileSet cut;
                               for (SoundSlot slot : kSoundSlotsInRecordOrder) {
                                   // An empty path stays empty and so keeps meaning the slot's
                                   // default sound.
                                   cut.File(slot) = CutUtf16(files.File(slot), kMaxTextChars);
                               }
                               WriteSoundScheme(record, trimmed, cut);
                           });
}

}  // namespace tactivo

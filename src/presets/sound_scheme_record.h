#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/rhythm_state.h"

namespace tactivo {

class RecordFile;

// A sound scheme is a record of the folder "SoundScheme": its Name, then the full paths of the
// three sounds, written in that order. A missing key reads as empty text; an empty path stands
// for the default sound of its slot.
inline constexpr std::u16string_view kSchemeAccentKey = u"AccentFile";
inline constexpr std::u16string_view kSchemeBeatKey = u"BeatFile";
inline constexpr std::u16string_view kSchemeClickKey = u"ClickFile";

// The three sound files of a scheme or of the current choice; empty: the default sound.
struct SoundFileSet {
    std::u16string accent;
    std::u16string beat;
    std::u16string click;

    std::u16string& File(SoundSlot slot);
    const std::u16string& File(SoundSlot slot) const;
};

// The slots in the order the records keep them.
inline constexpr SoundSlot kSoundSlotsInRecordOrder[] = {SoundSlot::kAccent, SoundSlot::kBeat,
                                                         SoundSlot::kClick};

// The folder "SoundScheme" of the data folder, created when missing.
std::filesystem::path SoundSchemeFolder();

// The scheme record's key for a slot's file.
std::u16string_view SchemeFileKey(SoundSlot slot);

SoundFileSet ReadSchemeFiles(const RecordFile& record);
// Sets Name, AccentFile, BeatFile and ClickFile, in that order.
void WriteSoundScheme(RecordFile& record, std::u16string_view name, const SoundFileSet& files);

// One stored scheme.
struct SoundSchemeSummary {
    std::u16string recordName;
    std::u16string name;
    SoundFileSet files;
};
// Every stored scheme, in name order (A-Z folded), equal names by record number.
std::vector<SoundSchemeSummary> ListSoundSchemes();

}  // namespace tactivo

#include "cli/engine_session.h"

#include "audio/sound_file.h"
#include "cli/cli_status.h"
#include "engine/levelled_sound.h"
#include "engine/rhythm_tables.h"
#include "settings/data_folder.h"
#include "settings/text_encoding.h"

namespace tactivo::cli {
namespace {

// The index of the name in a table of names, or -1.
template <class Names>
std::int32_t FindName(const Names& names, const std::string& wanted) {
    const std::u16string name = Utf16FromUtf8(wanted);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<std::int32_t>(i);
    }
    return -1;
}

std::string NameList(std::int32_t count, std::u16string_view (*nameOf)(std::int32_t)) {
    std::string list;
    for (std::int32_t i = 0; i < count; ++i) list += (i ? ", " : "") + Utf8FromUtf16(nameOf(i));
    return list;
}

// The file that stopped the engine from loading its sounds: the first, in loading order, that
// does not open. Broken user choices give way to the defaults while loading, so it is a default
// sound.
std::u16string UnloadableSoundPath(const MetronomeEngine& engine) {
    for (SoundSlot slot : {SoundSlot::kAccent, SoundSlot::kBeat, SoundSlot::kClick}) {
        if (!OpenSoundFile(engine.SoundPath(slot))->IsUsable()) return engine.SoundPath(slot);
    }
    return engine.SoundPath(SoundSlot::kAccent);
}

}  // namespace

EngineSession::EngineSession() = default;

EngineSession::~EngineSession() {
    if (attached_) engine_.Detach();
}

int EngineSession::Begin(const RunOptions& options) {
    attached_ = true;
    if (!engine_.Attach(window_)) {
        // A default sound that could not be put in place says why: a full disk is no reason to
        // re-install.
        const std::string trouble = DefaultSoundsTrouble();
        return Report(kExitFailed, "essential file missing - " +
                                       (trouble.empty() ? "cannot open the default sound '" +
                                                              Utf8FromUtf16(UnloadableSoundPath(engine_)) + "'"
                                                        : trouble));
    }
    if (options.measureName) {
        std::vector<std::u16string_view> names;
        for (const MeasureEntry& entry : MeasureTable) names.push_back(entry.name);
        const std::int32_t index = FindName(names, *options.measureName);
        if (index < 0) {
            return Report(kExitBadInput, "unknown measure '" + *options.measureName + "' (one of " +
                                             NameList(kMeasureCount, MeasureName) + ")");
        }
        engine_.SetMeasure(index);
    }
    if (options.subdivisionName) {
        const std::int32_t index = FindName(SubdivisionTable, *options.subdivisionName);
        if (index < 0) {
            return Report(kExitBadInput, "unknown subdivision '" + *options.subdivisionName +
                                             "' (one of " +
                                             NameList(kSubdivisionCount, SubdivisionName) + ")");
        }
        engine_.SetSubdivision(index);
    }
    if (options.tempoBpm) engine_.SetTempo(*options.tempoBpm);

    const struct {
        SoundSlot slot;
        const char* option;
    } sounds[] = {{SoundSlot::kAccent, "--accent"}, {SoundSlot::kBeat, "--beat"},
                  {SoundSlot::kClick, "--click"}};
    for (const auto& sound : sounds) {
        const int status = ApplySound(sound.slot, options.Sound(sound.slot), sound.option);
        if (status != kExitOk) return status;
    }
    // As after reloading the sounds: a beat sound at another rate keeps the tempo.
    engine_.UpdateFrameCounts();
    return kExitOk;
}

int EngineSession::ApplySound(SoundSlot slot, const SoundOption& option, const char* optionName) {
    if (!option.file && !option.levelDb) return kExitOk;
    const std::u16string path = option.file ? Utf16FromUtf8(*option.file) : engine_.SoundPath(slot);
    const std::int8_t level = option.levelDb ? SoundLevelFromStored(*option.levelDb) : StoredSoundLevel(slot);
    const SourceRef sound = OpenLevelledSound(path, level);
    if (!sound->IsUsable()) {
        return Report(kExitBadInput, "cannot use sound file '" + Utf8FromUtf16(path) + "' for " +
                                         optionName + " (status " +
                                         std::to_string(sound->Status()) + ")");
    }
    engine_.SetSound(slot, sound);
    return kExitOk;
}

}  // namespace tactivo::cli

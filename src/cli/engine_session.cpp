#include "cli/engine_session.h"

#include <cstdio>

#include "audio/sound_file.h"
#include "base/text_encoding.h"
#include "cli/cli_status.h"
#include "cli/rhythm_names.h"
#include "cli/sound_refusal.h"
#include "cli/stored_records.h"
#include "engine/engine_settings.h"
#include "engine/levelled_sound.h"
#include "engine/rhythm_tables.h"
#include "settings/data_folder.h"

namespace tactivo::cli {
namespace {

// The file that stopped the engine from loading its sounds: the first, in loading order, that
// does not open. Broken user choices give way to the defaults while loading, so it is a default
// sound.
std::u16string UnloadableSoundPath(const MetronomeEngine& engine) {
    for (const SoundSettings& sound : kSoundSettings) {
        if (!OpenSoundFile(engine.SoundPath(sound.slot))->IsUsable()) return engine.SoundPath(sound.slot);
    }
    return engine.SoundPath(SoundSlot::kAccent);
}

}  // namespace

EngineSession::EngineSession() = default;

EngineSession::~EngineSession() {
    if (attached_) engine_.Detach();
}

int EngineSession::Begin(const RunOptions& options, std::string_view doing) {
    attached_ = true;
    engine_.OverrideResampleSounds(options.resample);
    if (!engine_.Attach(window_)) {
        // A default sound that could not be put in place says why: a full disk is no reason to
        // re-install.
        const std::string trouble = DefaultSoundsTrouble();
        return Report(kExitFailed, "essential file missing - " +
                                       (trouble.empty() ? "cannot open the default sound '" +
                                                              Utf8FromUtf16(UnloadableSoundPath(engine_)) + "'"
                                                        : trouble));
    }
    if (options.presetName) {
        const std::optional<std::u16string> preset = PresetRecordNamed(*options.presetName);
        if (!preset) return kExitBadInput;
        const PresetToApply apply = ReadPresetToApply(*preset);
        ApplyPresetRhythm(engine_, apply);
        presetPractice_ = apply.practice;
    }
    if (options.measureName) {
        const std::optional<std::int32_t> index = MeasureNamed(*options.measureName);
        if (!index) return kExitBadInput;
        engine_.SetMeasure(*index);
    }
    if (options.subdivisionName) {
        const std::optional<std::int32_t> index = SubdivisionNamed(*options.subdivisionName);
        if (!index) return kExitBadInput;
        engine_.SetSubdivision(*index);
    }
    if (options.tempoBpm) {
        // The engine keeps a tempo within its range; the user hears of it.
        const std::int32_t bpm = *options.tempoBpm;
        if (bpm < kMinTempo || bpm > kMaxTempo) {
            const bool above = bpm > kMaxTempo;
            std::fprintf(stderr, "tactivo-cli: tempo %d is %s %d: %s %d\n", static_cast<int>(bpm),
                         above ? "above" : "below", static_cast<int>(above ? kMaxTempo : kMinTempo),
                         std::string(doing).c_str(), static_cast<int>(ClampTempo(bpm)));
        }
        engine_.SetTempo(bpm);
    }

    for (const SoundOptionNames& sound : kSoundOptions) {
        const int status = ApplySound(sound.slot, options.Sound(sound.slot), sound.fileOption);
        if (status != kExitOk) return status;
    }
    // As after reloading the sounds: a beat sound at another rate keeps the tempo.
    engine_.UpdateFrameCounts();
    return ApplyPractice(options);
}

int EngineSession::ApplyPractice(const RunOptions& options) {
    // Only known now: a preset may have given the subdivision.
    const std::int32_t subdivisions = engine_.GetSubdivision() + 1;
    const PracticeRequest& typed = options.practice;
    if (typed.options.swingPercent != kStraightSwing && !SwingApplies(subdivisions)) {
        std::u16string name;
        engine_.GetSubdivision(&name);
        return Report(kExitBadInput, "'--swing " + std::to_string(typed.options.swingPercent) +
                                         "' needs an even subdivision (2, 4, 6 or 8), not " + Utf8FromUtf16(name));
    }
    // A preset's practice, with what was typed on top.
    const PracticeRequest practice =
        presetPractice_ ? RequestOfSetup(PracticeSetupWith(typed, *presetPractice_), subdivisions, typed.options.exactTempo)
                        : typed;
    if (!practice.Any()) return kExitOk;
    if (practice.options.polyClicks == 0) {
        engine_.SetPractice(practice.options);
        return kExitOk;
    }
    // The second voice is the click sound of this run unless it has one of its own.
    const SoundOption& click = options.Sound(SoundSlot::kClick);
    const std::u16string path = practice.polySoundFile ? Utf16FromBytes(*practice.polySoundFile)
                                : click.file              ? Utf16FromBytes(*click.file)
                                                          : engine_.SoundPath(SoundSlot::kClick);
    const std::int32_t level = practice.polyLevelDb ? *practice.polyLevelDb
                               : click.levelDb      ? *click.levelDb
                                                    : StoredSoundLevel(SoundSlot::kClick);
    const SourceRef sound = OpenLevelledSound(path, SoundLevelFromStored(level));
    if (!sound->IsUsable()) {
        return Report(kExitBadInput, "cannot use sound file '" + Utf8FromUtf16(path) + "' for --poly-sound (status " +
                                         std::to_string(sound->Status()) + ")");
    }
    engine_.SetPractice(practice.options, sound);
    return kExitOk;
}

int EngineSession::ApplySound(SoundSlot slot, const SoundOption& option, std::string_view optionName) {
    if (!option.file && !option.levelDb) return kExitOk;
    const std::u16string path = option.file ? Utf16FromBytes(*option.file) : engine_.SoundPath(slot);
    // The same test as a file chosen in the windows.
    if (option.file) {
        if (const SoundCheck check = CheckSound(path); !check.usable) {
            return RefuseSound(optionName, *option.file, check);
        }
    }
    const std::int8_t level = option.levelDb ? SoundLevelFromStored(*option.levelDb) : StoredSoundLevel(slot);
    const SourceRef sound = OpenLevelledSound(path, level);
    if (!sound->IsUsable()) {
        return Report(kExitBadInput, "cannot use sound file '" + Utf8FromUtf16(path) + "' for " +
                                         std::string(optionName) + " (status " +
                                         std::to_string(sound->Status()) + ")");
    }
    engine_.SetSound(slot, sound);
    return kExitOk;
}

}  // namespace tactivo::cli

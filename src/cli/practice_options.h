#pragma once

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "engine/practice_schedule.h"
#include "engine/practice_setup.h"
#include "engine/rhythm_tables.h"

namespace tactivo::cli {

// The whole-number options of practice bars, for play and render. Parser and usage text both
// read this table, so an option is named, ranged and explained in one place.
struct PracticeNumberOption {
    std::string_view name;
    std::string_view valueName;  // "N", "BPM", ...
    std::int32_t least;
    std::int32_t most;
    std::string_view unit;  // of the range in messages: "bars", "bpm", "%", ...
    std::int32_t PracticeOptions::*field;
    std::string_view help;
};

inline constexpr PracticeNumberOption kPracticeNumberOptions[] = {
    {"--count-in", "N", 0, kMaxCountInBars, "bars", &PracticeOptions::countInBars,
     "bars of beats alone at the start tempo before the rest"},
    {"--ramp-to", "BPM", kMinTempo, kMaxTempo, "bpm", &PracticeOptions::rampTo,
     "tempo trainer: the tempo to step towards and then keep"},
    {"--ramp-step", "BPM", kMinRampStep, kMaxRampStep, "bpm", &PracticeOptions::rampStep,
     "each step of the tempo trainer (default 5)"},
    {"--ramp-bars", "N", 1, kMaxRampBars, "bars", &PracticeOptions::rampBars,
     "bars between the trainer's steps (default 4)"},
    {"--play-bars", "N", 1, kMaxPlayBars, "bars", &PracticeOptions::playBars,
     "gap trainer: bars played before each silent stretch"},
    {"--mute-bars", "N", 0, kMaxMuteBars, "bars", &PracticeOptions::muteBars,
     "gap trainer: silent bars after those played (0: off)"},
    {"--swing", "W", kStraightSwing, kMaxSwing, "%", &PracticeOptions::swingPercent,
     "2nd click of each pair at W % of it (66: triplets); even subdiv"},
    {"--poly", "N", kMinPolyClicks, kMaxPolyClicks, "clicks", &PracticeOptions::polyClicks,
     "a second voice of N evenly spaced clicks a bar"},
};

// The practice options as typed, with the checks that need more than one of them.
struct PracticeRequest {
    PracticeOptions options;
    bool given[std::size(kPracticeNumberOptions)] = {};
    std::optional<std::string> polySoundFile;  // --poly-sound
    std::optional<std::int32_t> polyLevelDb;   // --poly-level

    bool Given(std::string_view name) const;
    bool Any() const { return options != PracticeOptions{}; }
};

// The table entry for an option name; null for another name.
const PracticeNumberOption* FindPracticeNumberOption(std::string_view name);

// "'--count-in' '9' is out of range (0..8 bars)", or empty when the value is in range.
std::string PracticeRangeError(const PracticeNumberOption& option, std::int32_t value, std::string_view typed);

// The marks of a --pattern value (X accent, x beat, . silent); an error message when it is not one.
std::string ParsePattern(std::string_view text, PracticeOptions& options);

// The practice of a preset or of the desktop's settings with the typed options on top: each
// number given sets its value (a trainer given a value is on; --mute-bars 0 turns the gap
// trainer off), a pattern replaces the pattern, a second voice's sound and level theirs.
PracticeSetup PracticeSetupWith(const PracticeRequest& typed, PracticeSetup base);
// A stored practice as if typed: its options for that subdivision, its second voice's sound
// (when it has one of its own) and level; --exact-tempo as typed.
PracticeRequest RequestOfSetup(const PracticeSetup& setup, std::int32_t subdivisions, bool exactTempo);

// An option that another must come with ("'--mute-bars' needs --play-bars"); empty when none.
std::string PracticeCombinationError(const PracticeRequest& request);

}  // namespace tactivo::cli

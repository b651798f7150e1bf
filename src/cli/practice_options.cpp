/*
 * Turns typed practice options into a PracticeSetup and a stored setup back into a request, and
 * words the messages for values that do not fit. Lookup, range check and given flags share
 * kPracticeNumberOptions, so given[i] belongs to row i of that table. PracticeSetupWith lays the
 * typed values over a base setup, while RequestOfSetup goes the other way. The error functions
 * return an empty string for success and print nothing themselves.
 */
#include "cli/practice_options.h"

#include "base/text_encoding.h"
#include "engine/practice_setup.h"

namespace tactivo::cli {

bool PracticeRequest::Given(std::string_view name) const {
    // A name outside the table, such as --pattern, counts as not given.
    for (std::size_t i = 0; i < std::size(kPracticeNumberOptions); ++i) {
        if (kPracticeNumberOptions[i].name == name) return given[i];
    }
    return false;
}

const PracticeNumberOption* FindPracticeNumberOption(std::string_view name) {
    for (const PracticeNumberOption& option : kPracticeNumberOptions) {
        if (option.name == name) return &option;
    }
    return nullptr;
}

std::string PracticeRangeError(const PracticeNumberOption& option, std::int32_t value, std::string_view typed) {
    if (value >= option.least && value <= option.most) return {};
    // The text as typed is quoted, not the parsed number, so the user recognises it. Both bounds
    // belong to the range.
    return "'" + std::string(option.name) + "' '" + std::string(typed) + "' is out of range (" +
           std::to_string(option.least) + ".." + std::to_string(option.most) + " " + std::string(option.unit) + ")";
}

std::string ParsePattern(std::string_view text, PracticeOptions& options) {
    // Each byte becomes one UTF-16 unit without decoding, which is exact for the ASCII marks a
    // pattern is made of.
    if (PatternFromText(std::u16string(text.begin(), text.end()), options)) return {};
    return "'--pattern' needs 1 to " + std::to_string(kMaxPatternBeats) +
           " beats, each X (accent), x (beat) or . (silent), not '" + std::string(text) + "'";
}

PracticeSetup PracticeSetupWith(const PracticeRequest& typed, PracticeSetup base) {
    const PracticeOptions& o = typed.options;
    if (typed.Given("--count-in")) base.countInBars = o.countInBars;
    if (typed.Given("--ramp-to")) {
        base.rampOn = true;
        base.rampTo = o.rampTo;
    }
    if (typed.Given("--ramp-step")) base.rampStep = o.rampStep;
    if (typed.Given("--ramp-bars")) base.rampBars = o.rampBars;
    if (typed.Given("--play-bars")) base.playBars = o.playBars;
    if (typed.Given("--mute-bars")) {
        // Zero switches the trainer off but leaves the length alone: a base with muteBars 2 and a
        // typed 0 reaches Clamp with gapOn false and muteBars still 2.
        base.gapOn = o.muteBars > 0;
        if (o.muteBars > 0) base.muteBars = o.muteBars;
    }
    if (typed.Given("--swing")) base.swingPercent = o.swingPercent;
    if (typed.Given("--poly")) base.polyClicks = o.polyClicks;
    // Pattern, sound and level have no given flag, so their own values tell whether they were
    // typed.
    if (o.patternBeats > 0) base.pattern = PatternText(o);
    if (typed.polySoundFile) base.polySound = Utf16FromBytes(*typed.polySoundFile);
    if (typed.polyLevelDb) base.polyLevelDb = *typed.polyLevelDb;
    // Clamping comes last so that it sees the mixture of typed and base values.
    base.Clamp();
    return base;
}

PracticeRequest RequestOfSetup(const PracticeSetup& setup, std::int32_t subdivisions, bool exactTempo) {
    PracticeRequest request;
    // The given flags stay false here, so Given() is false for every option even where options
    // holds a value.
    request.options = setup.Options(subdivisions);
    request.options.exactTempo = exactTempo;
    if (setup.polyClicks > 0) {
        if (!setup.polySound.empty()) request.polySoundFile = Utf8FromUtf16(setup.polySound);
        request.polyLevelDb = setup.polyLevelDb;
    }
    return request;
}

std::string PracticeCombinationError(const PracticeRequest& request) {
    // An option that only shapes another one would otherwise be ignored without a word.
    constexpr struct {
        std::string_view option;
        std::string_view needs;
    } kNeeds[] = {
        {"--mute-bars", "--play-bars"}, {"--ramp-step", "--ramp-to"}, {"--ramp-bars", "--ramp-to"},
    };
    for (const auto& rule : kNeeds) {
        // The first broken rule in table order is the one reported: --ramp-step without --ramp-to
        // gives "'--ramp-step' needs --ramp-to".
        if (request.Given(rule.option) && !request.Given(rule.needs)) {
            return "'" + std::string(rule.option) + "' needs " + std::string(rule.needs);
        }
    }
    if ((request.polySoundFile || request.polyLevelDb) && !request.Given("--poly")) {
        return std::string(request.polySoundFile ? "'--poly-sound'" : "'--poly-level'") + " needs --poly";
    }
    return {};
}

}  // namespace tactivo::cli

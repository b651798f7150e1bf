#include "cli/practice_options.h"

namespace tactivo::cli {

bool PracticeRequest::Given(std::string_view name) const {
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
    return "'" + std::string(option.name) + "' '" + std::string(typed) + "' is out of range (" +
           std::to_string(option.least) + ".." + std::to_string(option.most) + " " + std::string(option.unit) + ")";
}

std::string ParsePattern(std::string_view text, PracticeOptions& options) {
    const std::string wanted = "'--pattern' needs 1 to " + std::to_string(kMaxPatternBeats) +
                               " beats, each X (accent), x (beat) or . (silent), not '" + std::string(text) + "'";
    if (text.empty() || text.size() > static_cast<std::size_t>(kMaxPatternBeats)) return wanted;
    for (std::size_t i = 0; i < text.size(); ++i) {
        switch (text[i]) {
            case 'X': options.pattern[i] = BeatMark::kAccent; break;
            case 'x': options.pattern[i] = BeatMark::kBeat; break;
            case '.': options.pattern[i] = BeatMark::kSilent; break;
            default: return wanted;
        }
    }
    options.patternBeats = static_cast<std::int32_t>(text.size());
    return {};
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

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/practice_schedule.h"
#include "settings/setting.h"

namespace tactivo {

inline constexpr std::u16string_view kPracticeSubkey = u"Practice";
inline constexpr std::int32_t kMinPracticeMinutes = 1;
inline constexpr std::int32_t kMaxPracticeMinutes = 240;
inline constexpr std::int32_t kDefaultPracticeMinutes = 20;
inline constexpr std::int32_t kDefaultRampTarget = 120;
inline constexpr std::int32_t kDefaultPlayBars = 2;
inline constexpr std::int32_t kDefaultMuteBars = 2;
inline constexpr std::int32_t kDefaultPolyClicks = 3;

// A practice as the desktop program keeps it: each trainer remembers its values while it is
// switched off, so that switching it on again brings them back. The timer stops playing; the
// rest becomes the schedule's options.
struct PracticeSetup {
    std::int32_t countInBars = 0;
    bool rampOn = false;
    std::int32_t rampTo = kDefaultRampTarget;
    std::int32_t rampStep = kDefaultRampStep;
    std::int32_t rampBars = kDefaultRampBars;
    bool gapOn = false;
    std::int32_t playBars = kDefaultPlayBars;
    std::int32_t muteBars = kDefaultMuteBars;
    bool timerOn = false;
    std::int32_t timerMinutes = kDefaultPracticeMinutes;
    std::u16string pattern;  // X, x and .; empty: the measure's own
    std::int32_t swingPercent = kStraightSwing;
    std::int32_t polyClicks = 0;  // 0: off
    std::u16string polySound;     // empty: the click sound
    std::int32_t polyLevelDb = 0;

    bool operator==(const PracticeSetup&) const = default;

    // Every value into its range; a pattern with other letters or too many beats is dropped.
    void Clamp();
    // The options the schedule plays; swing is straight where the subdivision cannot swing.
    PracticeOptions Options(std::int32_t subdivisions) const;
    // "count-in 1 · 80→120 +5/4 · 2 on 2 off · X.xX · 3:4 · 20 min"; empty when nothing is on.
    // startTempo is where the ramp begins.
    std::u16string Summary(std::int32_t startTempo, std::int32_t beatsPerBar) const;
    // Whether anything plays otherwise than without a practice (or the timer runs).
    bool AnythingOn() const { return !Summary(0, 0).empty(); }
};

// What loading a preset makes of the current practice: the preset's; without one, every
// trainer off and no pattern, the timer's minutes and the second voice's sound kept.
PracticeSetup PracticeAfterPreset(const std::optional<PracticeSetup>& preset, const PracticeSetup& current);

// Whether swing can apply: only an even number of clicks per beat has pairs to swing.
constexpr bool SwingApplies(std::int32_t subdivisions) { return subdivisions % 2 == 0; }

// The marks of a pattern text (X accent, x beat, . silent) into options; false, with options
// untouched, for an empty text, more than kMaxPatternBeats beats or another letter.
bool PatternFromText(std::u16string_view text, PracticeOptions& options);
// The marks of the first beats of options' pattern as text.
std::u16string PatternText(const PracticeOptions& options);

// The marks of a bar's beats as text.
std::u16string BarMarksText(const BarPlan& bar);
// The marks of a measure's bar as the schedule lays them out ("None": four plain beats).
std::u16string MeasureMarks(std::int32_t measureIndex);

// Under the subkey Practice; missing values read as the defaults above.
PracticeSetup ReadPracticeSetup();
void WritePracticeSetup(const PracticeSetup& setup);

// The same values as named keys, for records that keep a practice beside other values.
struct PracticeKey {
    std::u16string_view name;
    std::int32_t PracticeSetup::*field;
};
inline constexpr PracticeKey kPracticeIntKeys[] = {
    {u"CountIn", &PracticeSetup::countInBars}, {u"RampTo", &PracticeSetup::rampTo},
    {u"RampStep", &PracticeSetup::rampStep},   {u"RampBars", &PracticeSetup::rampBars},
    {u"PlayBars", &PracticeSetup::playBars},   {u"MuteBars", &PracticeSetup::muteBars},
    {u"TimerMinutes", &PracticeSetup::timerMinutes}, {u"Swing", &PracticeSetup::swingPercent},
    {u"Poly", &PracticeSetup::polyClicks},     {u"PolyLevel", &PracticeSetup::polyLevelDb},
};
struct PracticeFlagKey {
    std::u16string_view name;
    bool PracticeSetup::*field;
};
inline constexpr PracticeFlagKey kPracticeFlagKeys[] = {
    {u"RampOn", &PracticeSetup::rampOn}, {u"GapOn", &PracticeSetup::gapOn}, {u"TimerOn", &PracticeSetup::timerOn},
};
inline constexpr std::u16string_view kPracticePatternKey = u"Pattern";
inline constexpr std::u16string_view kPracticePolySoundKey = u"PolySound";

}  // namespace tactivo

/*
 * Converts a person's practice settings into schedule options, a one-line summary and stored
 * settings. Patterns are held as text, one character per beat, which PatternFromText parses and
 * MarksText writes. ReadPracticeSetup ends with Clamp, so what it returns is within range. Options
 * copies a trainer's values only when that trainer is on, leaving defaults that mean a plain click
 * track.
 */
#include "engine/practice_setup.h"

#include <algorithm>

#include "engine/levelled_sound.h"
#include "engine/rhythm_tables.h"

namespace tactivo {

namespace {

std::u16string Number(std::int64_t n) {
    // The text holds only digits and a minus sign, so widening each char gives valid UTF-16.
    const std::string text = std::to_string(n);
    return std::u16string(text.begin(), text.end());
}

}  // namespace

void PracticeSetup::Clamp() {
    countInBars = std::clamp(countInBars, 0, kMaxCountInBars);
    rampTo = std::clamp(rampTo, kMinTempo, kMaxTempo);
    rampStep = std::clamp(rampStep, kMinRampStep, kMaxRampStep);
    rampBars = std::clamp(rampBars, 1, kMaxRampBars);
    playBars = std::clamp(playBars, 1, kMaxPlayBars);
    muteBars = std::clamp(muteBars, 0, kMaxMuteBars);
    timerMinutes = std::clamp(timerMinutes, kMinPracticeMinutes, kMaxPracticeMinutes);
    swingPercent = std::clamp(swingPercent, kStraightSwing, kMaxSwing);
    // 0 means no polyrhythm and has to survive; clamping it would turn it into kMinPolyClicks.
    if (polyClicks != 0) polyClicks = std::clamp(polyClicks, kMinPolyClicks, kMaxPolyClicks);
    polyLevelDb = std::clamp(polyLevelDb, kMinSoundLevelDb, kMaxSoundLevelDb);
    // A scratch target, used only to test the pattern. One wrong character, as in "Xx-x", clears
    // the whole text, and the measure then gives the marks.
    PracticeOptions check;
    if (!pattern.empty() && !PatternFromText(pattern, check)) pattern.clear();
}

PracticeOptions PracticeSetup::Options(std::int32_t subdivisions) const {
    PracticeOptions options;
    options.countInBars = countInBars;
    if (rampOn) {
        options.rampTo = rampTo;
        options.rampStep = rampStep;
        options.rampBars = rampBars;
    }
    // When this is skipped, playBars and muteBars stay 0 and TrainerMutes answers false for every
    // bar.
    if (gapOn && muteBars > 0) {
        options.playBars = playBars;
        options.muteBars = muteBars;
    }
    // The result can be ignored: a text that fails to parse leaves options untouched, with
    // patternBeats still 0.
    if (!pattern.empty()) PatternFromText(pattern, options);
    if (SwingApplies(subdivisions)) options.swingPercent = swingPercent;
    options.polyClicks = polyClicks;
    return options;
}

std::u16string PracticeSetup::Summary(std::int32_t startTempo, std::int32_t beatsPerBar) const {
    std::u16string text;
    // The separator goes in only before a second or later piece, so the text never starts or ends
    // with one.
    auto part = [&](const std::u16string& piece) {
        if (!text.empty()) text += u" \u00b7 ";
        text += piece;
    };
    if (countInBars > 0) part(u"count-in " + Number(countInBars));
    if (rampOn) {
        // rampStep carries no direction, so the sign comes from comparing the tempos: 140 down to
        // 100 by 5 every 4 bars reads "140→100 −5/4".
        part(Number(startTempo) + u"\u2192" + Number(rampTo) + u" " + (rampTo >= startTempo ? u"+" : u"\u2212") +
             Number(rampStep) + u"/" + Number(rampBars));
    }
    if (gapOn && muteBars > 0) part(Number(playBars) + u" on " + Number(muteBars) + u" off");
    if (!pattern.empty()) part(pattern);
    // Shown whenever swing is set, while Options also asks SwingApplies, so the summary can name a
    // swing that the current subdivisions do not play.
    if (swingPercent != kStraightSwing) part(u"swing " + Number(swingPercent) + u"%");
    if (polyClicks > 0) {
        // A pattern has one character per beat, so its length replaces the measure's beats: 3
        // clicks over "Xxxx" read "3:4".
        const std::int32_t beats = pattern.empty() ? beatsPerBar : static_cast<std::int32_t>(pattern.size());
        part(Number(polyClicks) + u":" + Number(beats));
    }
    if (timerOn) part(Number(timerMinutes) + u" min");
    return text;
}

// A preset without a practice setup resets the rest to defaults, timerOn and polyClicks included,
// but the timer's length and the polyrhythm's sound and level carry over from current.
PracticeSetup PracticeAfterPreset(const std::optional<PracticeSetup>& preset, const PracticeSetup& current) {
    if (preset) return *preset;
    PracticeSetup none;
    none.timerMinutes = current.timerMinutes;
    none.polySound = current.polySound;
    none.polyLevelDb = current.polyLevelDb;
    return none;
}

bool PatternFromText(std::u16string_view text, PracticeOptions& options) {
    if (text.empty() || text.size() > static_cast<std::size_t>(kMaxPatternBeats)) return false;
    // Marks are gathered here and copied only after the last character passes, so a failure leaves
    // options as they were. The size check above keeps the loop inside this array.
    std::array<BeatMark, kMaxPatternBeats> marks{};
    for (std::size_t i = 0; i < text.size(); ++i) {
        switch (text[i]) {
            case u'X': marks[i] = BeatMark::kAccent; break;
            case u'x': marks[i] = BeatMark::kBeat; break;
            case u'.': marks[i] = BeatMark::kSilent; break;
            default: return false;
        }
    }
    options.pattern = marks;
    options.patternBeats = static_cast<std::int32_t>(text.size());
    return true;
}

namespace {

// marks must point to at least beats entries; both callers clamp the count to their array's size
// first.
std::u16string MarksText(const BeatMark* marks, std::int32_t beats) {
    std::u16string text;
    for (const BeatMark* mark = marks; mark != marks + beats; ++mark) {
        switch (*mark) {
            case BeatMark::kAccent: text += u'X'; break;
            case BeatMark::kBeat: text += u'x'; break;
            case BeatMark::kSilent: text += u'.'; break;
        }
    }
    return text;
}

}  // namespace

std::u16string PatternText(const PracticeOptions& options) {
    return MarksText(options.pattern.data(), std::clamp(options.patternBeats, 0, kMaxPatternBeats));
}

std::u16string BarMarksText(const BarPlan& bar) {
    return MarksText(bar.marks.data(), std::clamp(bar.beats, 0, kMaxBarBeats));
}

// Asks a real schedule for its first bar, so the text follows the same rules as playback: index 0
// or one outside the table gives "xxxx".
std::u16string MeasureMarks(std::int32_t measureIndex) {
    // Any rate and tempo: only the marks are read.
    PracticeSchedule schedule({44100, 120, measureIndex, 1, std::nullopt}, PracticeOptions{});
    BarPlan bar;
    schedule.NextBar(bar);
    return BarMarksText(bar);
}

PracticeSetup ReadPracticeSetup() {
    PracticeSetup setup;
    // Each key pairs a setting's name with a pointer to its member, and WritePracticeSetup walks
    // the same tables, so a field added there is both read and written.
    for (const PracticeKey& key : kPracticeIntKeys) {
        setup.*key.field = ReadSetting(IntSetting{kPracticeSubkey, key.name, setup.*key.field});
    }
    for (const PracticeFlagKey& key : kPracticeFlagKeys) {
        setup.*key.field = ReadSetting(BoolSetting{kPracticeSubkey, key.name, false});
    }
    setup.pattern = ReadSetting(TextSetting{kPracticeSubkey, kPracticePatternKey, u""});
    setup.polySound = ReadSetting(TextSetting{kPracticeSubkey, kPracticePolySoundKey, u""});
    // Has to come after the pattern is read, because it checks that text as well as the numbers.
    setup.Clamp();
    return setup;
}

void WritePracticeSetup(const PracticeSetup& setup) {
    // Values are stored as given, without clamping; the limits are applied when they are read
    // back.
    for (const PracticeKey& key : kPracticeIntKeys) {
        WriteSetting(IntSetting{kPracticeSubkey, key.name, 0}, setup.*key.field);
    }
    for (const PracticeFlagKey& key : kPracticeFlagKeys) {
        WriteSetting(BoolSetting{kPracticeSubkey, key.name, false}, setup.*key.field);
    }
    // The two texts are outside the key tables, so each needs its own line here and a matching one
    // in ReadPracticeSetup.
    WriteSetting(TextSetting{kPracticeSubkey, kPracticePatternKey, u""}, setup.pattern);
    WriteSetting(TextSetting{kPracticeSubkey, kPracticePolySoundKey, u""}, setup.polySound);
}

}  // namespace tactivo

/*
 * Lays out practice bars one at a time, as a mark for each beat and a start frame for each click.
 * Every bar first takes waiting options, then gets its tempo and muting from its own number, then
 * its marks, and last its click starts, which need the beat count. Clicks are counted on from
 * where the current tempo began, across bar lines, so rounding errors do not add up. The same
 * arithmetic tells ahead of time from which bar the beats stay evenly spaced.
 */
#include "engine/practice_schedule.h"

#include <algorithm>
#include <cstdlib>

#include "engine/practice_channel.h"
#include "engine/rhythm_tables.h"

namespace tactivo {

namespace {

constexpr std::int64_t kSecondsPerMinute = 60;
// The measure "None" counts bars of this many plain beats.
constexpr std::int32_t kUnaccentedBarBeats = 4;

}  // namespace

// The whole-frame grid cuts the click interval to whole frames and multiplies it; the exact grid
// rounds each click's own position. At 44100 Hz, tempo 130 and 4 subdivisions, click 4 falls on 4
// * 5088 = 20352 on the first and on 20354 on the second.
std::int64_t StretchClickFrame(std::int64_t j, std::int32_t sampleRate, std::int32_t tempo,
                               std::int32_t subdivisions, bool exact) {
    if (tempo <= 0 || sampleRate <= 0) return 0;
    const std::int64_t s = std::max(subdivisions, std::int32_t{1});
    const std::int64_t framesPerMinute = std::int64_t{sampleRate} * kSecondsPerMinute;
    if (!exact) return j * (framesPerMinute / tempo / s);
    const std::int64_t clicksPerMinute = std::int64_t{tempo} * s;
    // Doubling both sides lets half a divisor be added in whole numbers, which rounds to the
    // nearest frame.
    return (2 * j * framesPerMinute + clicksPerMinute) / (2 * clicksPerMinute);
}

std::optional<SteadyBeats> PracticeSteadyBeats(const ScheduleRhythm& rhythm, const PracticeOptions& options) {
    // Skipping the count-in makes this first bar trainer bar 0; it is laid out only for its beat
    // count.
    PracticeSchedule bars(rhythm, options, true);
    BarPlan first;
    bars.NextBar(first);
    std::int64_t settled = 0;
    const std::int32_t distance = options.rampTo > 0 ? std::abs(options.rampTo - rhythm.tempo) : 0;
    if (distance > 0 && options.rampStep > 0 && options.rampBars > 0) {
        // Steps are rounded up, as a last partial step still takes its bars: 100 to 125 by 10
        // every 4 bars needs 3 steps, so the tempo settles at bar 12.
        settled = (distance + options.rampStep - 1) / options.rampStep * std::int64_t{options.rampBars};
    }
    const std::int32_t tempo = bars.TrainerTempo(settled);
    const std::int64_t s = std::clamp(rhythm.subdivisions, std::int32_t{1}, kMaxBarSubdivisions);
    if (tempo <= 0 || rhythm.sampleRate <= 0 || settled * first.beats > kMaxBeatMapBeats) return std::nullopt;
    // The beat is S clicks: on the exact grid click j is round(j * rate * 60 / (T * S)), so beat
    // n is round(n * rate * 60 / T); on the whole-frame one S whole click intervals.
    const std::int64_t framesPerMinute = std::int64_t{rhythm.sampleRate} * kSecondsPerMinute;
    if (options.exactTempo) return SteadyBeats{settled, framesPerMinute, tempo};
    // Must choose the click length as FillClickStarts does, or the steady beats would drift from
    // the bars played.
    const bool recorded = tempo == rhythm.tempo && rhythm.startClickFrames;
    const std::int64_t click = recorded ? *rhythm.startClickFrames : StretchClickFrame(1, rhythm.sampleRate, tempo, static_cast<std::int32_t>(s), false);
    return SteadyBeats{settled, s * click, 1};
}

PracticeSchedule::PracticeSchedule(const ScheduleRhythm& rhythm, const PracticeOptions& options,
                                   bool skipCountIn)
    : PracticeSchedule(rhythm, options, skipCountIn, nullptr) {}

PracticeSchedule::PracticeSchedule(const ScheduleRhythm& rhythm, const PracticeOptions& options, bool skipCountIn,
                                   std::shared_ptr<PracticeChannel> channel)
    : rhythm_(rhythm), options_(options), countInBars_(skipCountIn ? 0 : options.countInBars),
      channel_(std::move(channel)) {
    // At least 1, as click intervals are divided by it and swing pairs are counted from it.
    rhythm_.subdivisions = std::clamp(rhythm_.subdivisions, std::int32_t{1}, kMaxBarSubdivisions);
    options_.patternBeats = std::clamp(options_.patternBeats, std::int32_t{0}, kMaxPatternBeats);
}

void PracticeSchedule::TakeOffer() {
    PracticeOptions offered;
    if (!channel_ || !channel_->Take(offered)) return;
    offered.patternBeats = std::clamp(offered.patternBeats, std::int32_t{0}, kMaxPatternBeats);
    // The other grid starts a stretch of its own at this bar.
    if (offered.exactTempo != options_.exactTempo) stretchTempo_ = 0;
    // countInBars_ stays as it was set at construction, so an offer in mid-playback does not
    // renumber the bars.
    options_ = offered;
}

// The tempo moves one step after each full rampBars bars and stops at the target: from 120 down to
// 100 by 5 every 2 bars, bar 5 has made 2 steps and plays at 110.
std::int32_t PracticeSchedule::TrainerTempo(std::int64_t b) const {
    const std::int32_t start = rhythm_.tempo;
    const std::int32_t target = options_.rampTo;
    if (target <= 0 || target == start || options_.rampBars <= 0) return start;
    const std::int64_t steps = b / options_.rampBars;
    // Far enough to pass any target: the tempo range is narrower than this.
    const std::int64_t change = std::min<std::int64_t>(steps * options_.rampStep, 1 << 20);
    if (target > start) return static_cast<std::int32_t>(std::min<std::int64_t>(start + change, target));
    return static_cast<std::int32_t>(std::max<std::int64_t>(start - change, target));
}

// The cycle starts with the audible bars: with 3 played and 1 muted, bars 3, 7 and 11 are silent.
bool PracticeSchedule::TrainerMutes(std::int64_t b) const {
    if (options_.muteBars <= 0 || options_.playBars <= 0) return false;
    return b % (options_.playBars + options_.muteBars) >= options_.playBars;
}

bool PracticeSchedule::NextBar(BarPlan& bar) {
    // Taken before anything is worked out, so that one set of options governs the whole bar.
    TakeOffer();
    // With 2 count-in bars the numbers run -2, -1, 0, and the trainers start counting at 0.
    const std::int64_t trainerBar = nextBar_ - countInBars_;
    bar.number = trainerBar;
    bar.countIn = trainerBar < 0;
    const std::int32_t tempo = bar.countIn ? rhythm_.tempo : TrainerTempo(trainerBar);
    bar.tempo = tempo;
    bar.muted = !bar.countIn && TrainerMutes(trainerBar);
    bar.subdivisions = rhythm_.subdivisions;
    bar.beatUnit = kQuarterBeatUnit;
    bar.polyClicks = options_.polyClicks;
    bar.gain = 1.0f;
    FillMarks(bar);
    FillClickStarts(bar, tempo);
    ++nextBar_;
    return true;
}

// A pattern of the user's own wins over the measure. Index 0, an index outside the table and an
// empty row all end as plain beats, so a bar has at least one beat.
void PracticeSchedule::FillMarks(BarPlan& bar) const {
    if (options_.patternBeats > 0) {
        bar.beats = options_.patternBeats;
        std::copy_n(options_.pattern.begin(), bar.beats, bar.marks.begin());
        return;
    }
    bar.beats = 0;
    if (rhythm_.measureIndex > 0 && rhythm_.measureIndex < kMeasureCount) {
        for (MeasureMark mark : MeasureTable[static_cast<std::size_t>(rhythm_.measureIndex)].pattern) {
            if (mark == kMarkEnd) break;
            bar.marks[static_cast<std::size_t>(bar.beats++)] = mark == kMarkAccent ? BeatMark::kAccent : BeatMark::kBeat;
        }
    }
    if (bar.beats == 0) {
        bar.beats = kUnaccentedBarBeats;
        std::fill_n(bar.marks.begin(), bar.beats, BeatMark::kBeat);
    }
}

void PracticeSchedule::FillClickStarts(BarPlan& bar, std::int32_t tempo) {
    if (tempo != stretchTempo_) {
        stretchTempo_ = tempo;
        stretchClick_ = 0;
    }
    const std::int32_t clicks = bar.Clicks();
    // The rhythm's own click length holds only for its starting tempo on the whole-frame grid;
    // elsewhere the interval is computed.
    const bool recorded = !options_.exactTempo && tempo == rhythm_.tempo && rhythm_.startClickFrames;
    auto at = [&](std::int64_t k) {
        const std::int64_t j = stretchClick_ + k;
        if (recorded) return j * *rhythm_.startClickFrames;
        return StretchClickFrame(j, rhythm_.sampleRate, tempo, bar.subdivisions, options_.exactTempo);
    };
    // Subtracting the rounded start makes each bar begin at 0 while its length keeps the stretch's
    // rounding. On the exact grid at 44100 Hz, tempo 130, one click a beat, the first 4-beat bar
    // lasts 81415 frames and the second 81416.
    const std::int64_t first = at(0);
    // Runs one past the last click, as that entry is the bar's end.
    for (std::int32_t k = 0; k <= clicks; ++k) bar.clickStart[static_cast<std::size_t>(k)] = at(k) - first;
    // Swing moves the second click of each pair within a beat; the pair keeps its length.
    if (options_.swingPercent != kStraightSwing && bar.subdivisions % 2 == 0) {
        for (std::int32_t k = 0; k + 1 < clicks; k += 2) {
            // At 66 percent, a pair of 1000 frames puts its second click at 660. The pair's ends
            // are not moved, so the next pair and the bar's length stay put.
            const std::int64_t pair = bar.clickStart[static_cast<std::size_t>(k + 2)] - bar.clickStart[static_cast<std::size_t>(k)];
            bar.clickStart[static_cast<std::size_t>(k + 1)] =
                bar.clickStart[static_cast<std::size_t>(k)] + pair * options_.swingPercent / 100;
        }
    }
    // The next bar goes on from here if its tempo is the same.
    stretchClick_ += clicks;
}

}  // namespace tactivo

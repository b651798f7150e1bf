#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/bar_plan.h"
#include "engine/beat_map_layout.h"

namespace tactivo {

class PracticeChannel;

inline constexpr std::int32_t kMaxCountInBars = 8;
inline constexpr std::int32_t kMinRampStep = 1;
inline constexpr std::int32_t kMaxRampStep = 50;
inline constexpr std::int32_t kDefaultRampStep = 5;
inline constexpr std::int32_t kMaxRampBars = 64;
inline constexpr std::int32_t kDefaultRampBars = 4;
inline constexpr std::int32_t kMaxPlayBars = 64;
inline constexpr std::int32_t kMaxMuteBars = 64;
inline constexpr std::int32_t kMaxPatternBeats = 16;
inline constexpr std::int32_t kStraightSwing = 50;
inline constexpr std::int32_t kMaxSwing = 75;
inline constexpr std::int32_t kMinPolyClicks = 2;
inline constexpr std::int32_t kMaxPolyClicks = 16;

// What a practice session adds to the rhythm. Every member at its default gives the plain
// click track, frame for frame.
struct PracticeOptions {
    std::int32_t countInBars = 0;
    std::int32_t rampTo = 0;  // target tempo in bpm; 0: no tempo trainer
    std::int32_t rampStep = kDefaultRampStep;
    std::int32_t rampBars = kDefaultRampBars;
    std::int32_t playBars = 0;  // the gap trainer runs only with muteBars > 0
    std::int32_t muteBars = 0;
    std::int32_t patternBeats = 0;  // 0: the measure gives the marks
    std::array<BeatMark, kMaxPatternBeats> pattern{};
    std::int32_t swingPercent = kStraightSwing;
    std::int32_t polyClicks = 0;
    bool exactTempo = false;  // the rounded true grid in place of whole-frame intervals

    bool operator==(const PracticeOptions&) const = default;
};

// The rhythm a schedule starts from.
struct ScheduleRhythm {
    std::int32_t sampleRate = 0;
    std::int32_t tempo = 0;  // bpm, the trainers' start
    std::int32_t measureIndex = 0;
    std::int32_t subdivisions = 1;
    // The whole-frame click interval at the start tempo as the engine's record holds it; the
    // grid's rule gives it when unset.
    std::optional<std::int32_t> startClickFrames;
};

// Frames from the start of a stretch of constant tempo to its click j: on the whole-frame grid
// j * floor(floor(rate * 60 / T) / S); on the exact one round(j * rate * 60 / (T * S)), halves
// rounded up. Both 0 for a tempo of 0 or less.
std::int64_t StretchClickFrame(std::int64_t j, std::int32_t sampleRate, std::int32_t tempo,
                               std::int32_t subdivisions, bool exact);

// Where the bars of a fresh schedule without a count-in settle for good (the tempo trainer has
// reached its target, or from the first bar without one) and the grid their beats lie on
// there; nothing when that lies past the beats a beat map holds.
std::optional<SteadyBeats> PracticeSteadyBeats(const ScheduleRhythm& rhythm, const PracticeOptions& options);

// The endless click track with count-in, tempo and gap trainers, a beat pattern, swing and a
// polyrhythm. Bars are laid out on the grid of their tempo; a new tempo starts a new stretch at
// the first frame of its bar, so nothing is lost or added where it changes.
class PracticeSchedule : public BarSchedule {
public:
    // skipCountIn: a restart after a rhythm change, which plays no count-in again.
    PracticeSchedule(const ScheduleRhythm& rhythm, const PracticeOptions& options, bool skipCountIn = false);
    // channel: options offered while playing take effect from the next bar (a count-in under
    // way plays on, the trainers keep counting their bars).
    PracticeSchedule(const ScheduleRhythm& rhythm, const PracticeOptions& options, bool skipCountIn,
                     std::shared_ptr<PracticeChannel> channel);

    bool NextBar(BarPlan& bar) override;

    // The tempo of trainer bar b (counted from 0 after the count-in).
    std::int32_t TrainerTempo(std::int64_t b) const;
    // Whether the gap trainer silences trainer bar b.
    bool TrainerMutes(std::int64_t b) const;

private:
    void TakeOffer();
    void FillMarks(BarPlan& bar) const;
    void FillClickStarts(BarPlan& bar, std::int32_t tempo);

    ScheduleRhythm rhythm_;
    PracticeOptions options_;
    std::int64_t nextBar_ = 0;  // counted from the first bar played, count-in included
    std::int32_t countInBars_ = 0;
    std::int32_t stretchTempo_ = 0;
    std::int64_t stretchClick_ = 0;  // clicks of the current stretch before the next bar
    std::shared_ptr<PracticeChannel> channel_;
};

}  // namespace tactivo

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "audio/sound_source.h"
#include "audio/track_marks.h"
#include "engine/bar_plan.h"
#include "engine/rhythm_state.h"

namespace tactivo {

// Above full scale on purpose: the player always runs the click track through its limiter.
inline constexpr std::int32_t kClickTrackPeak = 2097152;

// The click track, played bar by bar as a schedule lays the bars out. At the start of every
// click interval one of the three sounds plays from its first frame for at most half the
// interval (or nothing, on a silent beat), then silence follows up to the next interval. A
// second voice (a polyrhythm) may add its own evenly spaced clicks to a bar. Timing comes from
// counting frames alone; the schedule decides every frame, this only plays it.
//
// Lifecycle: built on the UI thread from a copy of the engine's rhythm, then read only by
// the player's thread; it never looks at the engine's record again, so the engine replaces
// the whole source when the rhythm changes. Position and length describe the beat cycle of the
// current tempo: the position wraps to 0 before it reaches the length. The track ends only
// when its schedule does; then it reads silence.
//
// Marks (when a device asks for them): every click that sounds, with its sound's level, and 24
// clock pulses a quarter note laid from each beat's start, so they follow tempo maps and
// ramps; muted bars and silent beats have no click marks but the pulses go on.
//
// Relocation (a device that follows an outside transport): without an outside master the bars
// are made afresh from the first (by the maker the track was built with, no count-in) and walked
// to the bar that holds the point's frame, so that track frame F is frame F of the bars; with a
// master, steady bars at its tempo and meter start at its bar, beat and tick. Either way the
// track starts at the point, silent up to the next click.
//
// Rate: the beat sound's; the other sounds play frame for frame at that rate.
// Channels: the most of the sounds in use; a sound with n channels fills track channel c
// with its channel c mod n, so a mono sound sounds in every channel.
// Status: non-zero when any sound's is (the click's outranks the accent's, which outranks
// the beat's, and the second voice's outranks them all); then the track is 44100 Hz mono.
class LClickTrackSource : public LSoundSource {
public:
    // Makes the track's bars afresh from the first, without a count-in; called on the player's
    // thread, so it holds copies of what it needs.
    using ScheduleMaker = std::function<std::unique_ptr<BarSchedule>()>;

    // The plain click track of the rhythm: its tempo, measure and subdivision for ever.
    explicit LClickTrackSource(const RhythmState& engineRhythm);
    // The bars of schedule; polySound (its own object, not one of the rhythm's) plays the
    // second voice of bars that ask for one.
    LClickTrackSource(const RhythmState& engineRhythm, std::unique_ptr<BarSchedule> schedule,
                      std::optional<SourceRef> polySound = std::nullopt, ScheduleMaker remake = {});

    using BeatMapMaker = std::function<std::shared_ptr<const BeatMap>()>;
    // The bars and beats the track plays, laid out by whoever made its schedule when an output
    // first asks for them (only one that publishes them does).
    void SetBeatMapMaker(BeatMapMaker maker) { beatMapMaker_ = std::move(maker); }
    std::shared_ptr<const BeatMap> PlayingBeatMap() const override;

    // Allocates nothing and renders straight into out.
    void Read(Sample* out, std::int32_t frames) override;
    std::int32_t GetPosition() override { return positionInBeat_; }
    std::int32_t GetLength() override { return samplesPerBeat_; }
    // Before the first Read.
    void SetTrackMarks(TrackMarkRing* marks) override;
    // Moves the track to the point; its marks count again from the point, frame 0.
    std::optional<std::int64_t> Relocate(const TransportPoint& point) override;

private:
    // One voice's walk through the intervals of a bar: where the current interval starts and
    // ends (frames from the bar's start), and how much of which sound plays in it.
    struct Voice {
        std::int32_t index = 0;
        std::int64_t start = 0;
        std::int64_t end = 0;
        LSoundSource* sound = nullptr;  // null: a silent interval
        std::int64_t soundLength = 0;
    };

    bool StartBar();
    // The interval of click k (or the first after it that holds position), as the bar plays it.
    void StartClick(std::int32_t k, std::int64_t position);
    void StartPolyClick(std::int32_t j, std::int64_t position);
    LSoundSource* ClickSound(std::int32_t k);
    bool PolyPlays() const;
    // Walks a voice over frames from the bar position: sound(source, count) where it plays,
    // gap(count) where it is silent, nextClick(index, position) where an interval ends.
    template <class NextClick, class Sound, class Gap>
    void WalkVoice(Voice& voice, std::int32_t frames, NextClick nextClick, Sound sound, Gap gap);
    // Plays frames of the main voice into out from the bar position.
    void RenderMain(Sample* out, std::int32_t frames);
    // Adds frames of the second voice into out.
    void MixPoly(Sample* out, std::int32_t frames);
    // Copies count frames of sound into out, spread over the track's channels.
    void ReadSound(LSoundSource& sound, Sample* out, std::int32_t count);
    void AdvanceBeatCycle(std::int32_t frames);
    // The marks: the walk through a new bar, and every mark before `end` (frames from the
    // bar's start) in frame order.
    void StartBarMarks();
    void PushMarks(std::int64_t end);
    // Passes over the bar's marks before `end` unpushed: frames a relocated track starts after.
    void PassMarks(std::int64_t end);
    std::int64_t NextPulseFrame() const;
    void PushClickMark(std::int32_t k);
    void PushPolyMark(std::int32_t j);
    void PushMark(std::int64_t barFrame, TrackMarkKind kind, float level);

    RhythmState rhythm_;
    std::unique_ptr<BarSchedule> schedule_;
    std::optional<SourceRef> polySound_;
    ScheduleMaker remake_;
    BarPlan bar_;
    bool ended_ = false;
    std::int64_t positionInBar_ = 0;
    std::int64_t barFrames_ = 0;  // 0 before the first bar
    Voice main_;
    Voice poly_;
    std::vector<Sample> scratch_;  // the second voice before it is added; kMaxReadFrames frames
    std::int32_t samplesPerBeat_ = 0;
    std::int32_t positionInBeat_ = 0;
    BeatMapMaker beatMapMaker_;
    mutable std::shared_ptr<const BeatMap> beatMap_;  // made once, on the opener's thread

    TrackMarkRing* marks_ = nullptr;
    std::int64_t trackFrame_ = 0;     // frames read since the track was made
    std::int64_t barStartFrame_ = 0;  // the track frame of the bar's first frame
    std::int32_t markClick_ = 0;      // the next click of the bar to mark
    std::int32_t markPoly_ = 0;       // the next second-voice click
    // Clock pulses in units of 1/96 of a beat, a pulse every beatUnit units.
    std::int64_t pulseUnits_ = 0;     // where the next pulse falls in the bar
    std::int64_t barUnits_ = 0;       // the bar's length; 0 before the first bar
    std::int32_t pulseStep_ = kQuarterBeatUnit;
    // The levelled sounds' levels, as marks carry them.
    float accentLevel_ = 1.0f;
    float beatLevel_ = 1.0f;
    float clickLevel_ = 1.0f;
    float polyLevel_ = 1.0f;
};

}  // namespace tactivo

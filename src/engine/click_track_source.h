#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "audio/sound_source.h"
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

    // Allocates nothing and renders straight into out.
    void Read(Sample* out, std::int32_t frames) override;
    std::int32_t GetPosition() override { return positionInBeat_; }
    std::int32_t GetLength() override { return samplesPerBeat_; }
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
};

}  // namespace tactivo

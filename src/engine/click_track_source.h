#pragma once

#include <cstdint>

#include "audio/sound_source.h"
#include "engine/rhythm_state.h"

namespace tactivo {

// Above full scale on purpose: the player always runs the click track through its limiter.
inline constexpr std::int32_t kClickTrackPeak = 2097152;

// The endless click track. At the start of every click interval one of the three sounds
// plays from its first frame for at most half the interval, then silence follows up to the
// next interval. Timing comes from counting frames alone.
//
// Lifecycle: built on the UI thread from a copy of the engine's rhythm, then read only by
// the player's thread; it never looks at the engine's record again, so the engine replaces
// the whole source when the rhythm changes. Position and length describe the beat cycle:
// the position wraps to 0 before it reaches the length, so the track never ends.
//
// Rate: the beat sound's; the accent and click play frame for frame at that rate.
// Channels: the most of the three sounds; a sound with n channels fills track channel c
// with its channel c mod n, so a mono sound sounds in every channel.
// Status: non-zero when any sound's is (the click's outranks the accent's, which outranks
// the beat's); then the track is 44100 Hz mono.
class LClickTrackSource : public LSoundSource {
public:
    explicit LClickTrackSource(const RhythmState& engineRhythm);

    // Allocates nothing and renders straight into out.
    void Read(Sample* out, std::int32_t frames) override;
    std::int32_t GetPosition() override { return rhythm_.positionInBeat; }
    std::int32_t GetLength() override { return rhythm_.samplesPerBeat; }

private:
    // Plays up to frames of the current sound into out; returns the frames written.
    std::int32_t RenderSound(Sample* out, std::int32_t frames);
    // Advances the interval and beat cycle by frames, wrapping both.
    void Advance(std::int32_t frames);

    RhythmState rhythm_;
};

}  // namespace tactivo

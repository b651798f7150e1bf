#pragma once

#include <cstdint>

namespace tactivo {

// Frame counts of the rhythm, all in frames of the beat sound's sample rate. Fractions of a
// frame are dropped once, here, so every beat and every click interval of one rhythm has the
// same whole number of frames and no rounding error builds up while playing.

// (sampleRate * 60) / bpm; 0 for a bpm of 0 or less (a record whose tempo was never set).
std::int32_t SamplesPerBeat(std::int32_t sampleRate, std::int32_t bpm);

// samplesPerBeat / subdivisions, where subdivisions is clicks per beat (1..8); fewer than 1
// counts as 1. The audible beat is this times subdivisions, up to subdivisions - 1 frames
// shorter than samplesPerBeat.
std::int32_t SamplesPerClick(std::int32_t samplesPerBeat, std::int32_t subdivisions);

// How much of a sound plays in one click interval: all of it, but never more than half the
// interval, so a sound can never ring into the next click. Never negative.
std::int32_t PlayableLength(std::int32_t soundLengthFrames, std::int32_t samplesPerClick);

// The beat as it is heard: the click interval times the clicks per beat, at the beat sound's
// rate. Every display of the beat counts on this, not on 60000 / bpm ms, which drifts away
// from the clicks by up to subdivisions - 1 frames a beat.
struct HeardBeat {
    std::uint64_t frames = 0;  // of one beat
    std::int32_t rate = 0;     // frames per second

    bool IsKnown() const { return frames > 0 && rate > 0; }
    double PeriodMs() const;
};

HeardBeat HeardBeatOf(std::int32_t samplesPerClick, std::int32_t subdivisions, std::int32_t sampleRate);

// Where the heard beats stand elapsedMs after the first one began: the index of the beat
// sounding (0 for the first) and how far into it. Counted in whole frames, so it stays exact
// however long the playback runs. All zero when the beat is not known.
struct HeardBeatPosition {
    std::uint64_t beat = 0;
    double msIntoBeat = 0.0;
};
HeardBeatPosition HeardBeatAt(const HeardBeat& beat, std::uint64_t elapsedMs);

// The first whole millisecond after the first beat at which beat `index` has begun.
std::uint64_t FirstMsOfBeat(const HeardBeat& beat, std::uint64_t index);

}  // namespace tactivo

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

}  // namespace tactivo

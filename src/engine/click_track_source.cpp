#include "engine/click_track_source.h"

#include <algorithm>

namespace tactivo {

namespace {

constexpr std::int32_t kFallbackSampleRate = 44100;

// The last non-zero status in the order beat, accent, click.
SourceStatus SoundsStatus(const RhythmState& rhythm) {
    SourceStatus status = rhythm.beatSound->Status();
    if (rhythm.accentSound->Status() != kSourceUsable) status = rhythm.accentSound->Status();
    if (rhythm.clickSound->Status() != kSourceUsable) status = rhythm.clickSound->Status();
    return status;
}

// A rate of 0 or less is replaced, with status 3, by the base constructor.
std::int32_t TrackSampleRate(const RhythmState& rhythm) {
    if (SoundsStatus(rhythm) != kSourceUsable) return kFallbackSampleRate;
    return rhythm.beatSound->SampleRate();
}

std::uint8_t TrackChannels(const RhythmState& rhythm) {
    if (SoundsStatus(rhythm) != kSourceUsable) return 1;
    return std::max({std::uint8_t{1}, rhythm.beatSound->Channels(), rhythm.accentSound->Channels(),
                     rhythm.clickSound->Channels()});
}

// Turns count frames of `from` channels at the start of buffer into frames of `to` channels,
// channel c taking channel c mod from. Works from the last frame to the first so that no
// source sample is overwritten before it has been copied.
void SpreadChannels(Sample* buffer, std::int32_t count, std::int32_t from, std::int32_t to) {
    for (std::int32_t frame = count - 1; frame >= 0; --frame) {
        const Sample* source = buffer + frame * from;
        Sample* target = buffer + frame * to;
        if (from == 1) {
            const Sample value = source[0];
            std::fill_n(target, to, value);
            continue;
        }
        for (std::int32_t channel = to - 1; channel >= 0; --channel) {
            target[channel] = source[channel % from];
        }
    }
}

}  // namespace

LClickTrackSource::LClickTrackSource(const RhythmState& engineRhythm)
    : LSoundSource(TrackSampleRate(engineRhythm), TrackChannels(engineRhythm), kClickTrackPeak),
      rhythm_(engineRhythm) {
    const SourceStatus soundsStatus = SoundsStatus(rhythm_);
    if (soundsStatus != kSourceUsable) SetStatus(soundsStatus);
    // Playback always begins on the first click of a measure, whatever the copy held.
    rhythm_.RewindToMeasureStart();
}

void LClickTrackSource::Read(Sample* out, std::int32_t frames) {
    const std::int32_t channels = Channels();
    // Without a click grid, or with a sound that may have more channels than the track,
    // there is nothing safe to play: silence, and never a stall.
    if (!IsUsable() || rhythm_.samplesPerClick <= 0) {
        std::fill_n(out, std::max(frames, std::int32_t{0}) * channels, Sample{0});
        return;
    }
    while (frames > 0) {
        if (rhythm_.positionInClick == 0) {
            rhythm_.ChooseNextClickSound();
            rhythm_.CurrentSound()->Seek(0);
        }
        std::int32_t done = 0;
        if (rhythm_.positionInClick < rhythm_.soundLength) {
            done = RenderSound(out, frames);
        } else {
            // The silent tail; with a playable length of 0 that is the whole interval.
            done = std::min(frames, rhythm_.samplesPerClick - rhythm_.positionInClick);
            std::fill_n(out, done * channels, Sample{0});
        }
        out += done * channels;
        frames -= done;
        Advance(done);
    }
}

std::int32_t LClickTrackSource::RenderSound(Sample* out, std::int32_t frames) {
    // Counted from our own interval position, which the sound's position follows from its
    // Seek(0); a sound that misreports its position can then neither stall nor overrun.
    const std::int32_t count = std::min(frames, rhythm_.soundLength - rhythm_.positionInClick);
    LSoundSource& sound = *rhythm_.CurrentSound();
    sound.Read(out, count);
    if (sound.Channels() < Channels()) SpreadChannels(out, count, sound.Channels(), Channels());
    return count;
}

void LClickTrackSource::Advance(std::int32_t frames) {
    rhythm_.positionInClick += frames;
    if (rhythm_.positionInClick >= rhythm_.samplesPerClick) rhythm_.positionInClick = 0;
    // The beat cycle runs free of the click grid; keep the remainder so the position does
    // not depend on how the caller slices its reads.
    if (rhythm_.samplesPerBeat > 0) {
        rhythm_.positionInBeat = (rhythm_.positionInBeat + frames) % rhythm_.samplesPerBeat;
    } else {
        rhythm_.positionInBeat = 0;
    }
}

}  // namespace tactivo

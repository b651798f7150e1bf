/*
 * Lays out endless bars of one meter, placing each click from a running count since the start, so
 * rounding does not build up across bars.
 */
#include "engine/steady_schedule.h"

#include <algorithm>
#include <cmath>

namespace tactivo {

SteadySchedule::SteadySchedule(std::int32_t sampleRate, double bpm, std::int32_t beats, std::int32_t beatUnit,
                               std::int32_t subdivisions, std::int64_t firstBar)
    : sampleRate_(sampleRate),
      bpm_(bpm),
      beats_(std::clamp(beats, std::int32_t{1}, kMaxBarBeats)),
      beatUnit_(std::max(beatUnit, std::int32_t{1})),
      subdivisions_(std::clamp(subdivisions, std::int32_t{1}, kMaxBarSubdivisions)),
      nextBar_(firstBar) {}

std::int64_t SteadySchedule::ClickFrame(std::int64_t j) const {
    if (bpm_ <= 0 || sampleRate_ <= 0) return 0;
    // At rate 44100, 130 bpm and one subdivision, clicks 1 to 4 fall at 20354, 40708, 61062 and
    // 81415, the last interval a frame shorter.
    return std::llround(static_cast<double>(j) * sampleRate_ * 60.0 / (bpm_ * subdivisions_));
}

bool SteadySchedule::NextBar(BarPlan& bar) {
    bar.number = nextBar_++;
    // A bar's tempo counts quarter notes; the clock's pulses go by the note a beat is.
    bar.tempo = bpm_ * kQuarterBeatUnit / beatUnit_;
    bar.beats = beats_;
    bar.beatUnit = beatUnit_;
    bar.subdivisions = subdivisions_;
    bar.countIn = false;
    bar.muted = false;
    bar.polyClicks = 0;
    bar.gain = 1.0f;
    bar.marks[0] = BeatMark::kAccent;
    // The constructor keeps beats_ at 1 or more, so this count cannot go negative.
    std::fill_n(bar.marks.begin() + 1, beats_ - 1, BeatMark::kBeat);
    const std::int64_t first = ClickFrame(nextClick_);
    // Runs one past the last click: that entry is the bar's length, where the next bar begins.
    for (std::int32_t k = 0; k <= bar.Clicks(); ++k) {
        bar.clickStart[static_cast<std::size_t>(k)] = ClickFrame(nextClick_ + k) - first;
    }
    nextClick_ += bar.Clicks();
    return true;
}

}  // namespace tactivo

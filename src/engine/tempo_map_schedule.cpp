/*
 * Turns a tempo map into bar plans, one per NextBar call, with each click as a frame offset from
 * its bar's start. NextBar finds the entry and beat position, describes the bar, has LayOut place
 * the clicks, then steps on. The running time in seconds_ and startFrame_ passes from bar to bar,
 * so each bar depends on those drawn before it until Restart.
 */
#include "engine/tempo_map_schedule.h"

#include <algorithm>
#include <cmath>

namespace tactivo {

TempoMapSchedule::TempoMapSchedule(const TempoMap& map, std::int32_t rateHz,
                                   std::int32_t subdivisions, std::size_t first,
                                   std::int32_t countInBars)
    : map_(map),
      rateHz_(rateHz),
      subdivisions_(std::clamp(subdivisions, 1, kMaxBarSubdivisions)),
      first_(first),
      entry_(first),
      countInBars_(first < map.entries.size() ? std::max(countInBars, 0) : 0),
      countInLeft_(countInBars_),
      number_(-countInLeft_) {}

void TempoMapSchedule::Restart() {
    entry_ = first_;
    barInEntry_ = 0;
    countInLeft_ = countInBars_;
    number_ = -countInBars_;
    seconds_ = 0.0L;
    startFrame_ = 0;
}

std::int64_t TempoMapSchedule::FrameAt(long double seconds) const {
    return static_cast<std::int64_t>(std::floor(seconds * rateHz_ + 0.5L));
}

void TempoMapSchedule::LayOut(const TempoMapEntry& entry, std::int64_t firstBeat,
                              bool steadyAtFirstTempo, BarPlan& bar) {
    const std::int32_t s = subdivisions_;
    const long double countInBeat = 240.0L / (entry.TempoAtBeat(0) * static_cast<long double>(entry.denominator));
    for (std::int32_t b = 0; b < entry.beats; ++b) {
        const long double beat = steadyAtFirstTempo ? countInBeat : entry.BeatSeconds(firstBeat + b);
        for (std::int32_t k = 0; k < s; ++k) {
            // Rounds the running time, not each length: at 44100 Hz, beats of 240/520 s end at
            // frames 20354, 40708, 61062 and 81415, the last one a frame shorter.
            bar.clickStart[static_cast<std::size_t>(b * s + k)] =
                FrameAt(seconds_ + beat * k / s) - startFrame_;
        }
        seconds_ += beat;
    }
    const std::int64_t endFrame = FrameAt(seconds_);
    // The slot after the last click holds the bar's length in frames.
    bar.clickStart[static_cast<std::size_t>(entry.beats * s)] = endFrame - startFrame_;
    startFrame_ = endFrame;
}

bool TempoMapSchedule::NextBar(BarPlan& bar) {
    if (entry_ >= map_.entries.size()) return false;
    const TempoMapEntry& entry = map_.entries[entry_];
    const bool countIn = countInLeft_ > 0;
    // Counted from the entry's start, so tempo changes carry on across bars: with 4 beats,
    // barInEntry_ 2 begins at beat 8.
    const std::int64_t firstBeat = countIn ? 0 : barInEntry_ * entry.beats;

    // Two count-in bars are numbered -2 and -1, and the map's first bar 0.
    bar.number = number_++;
    bar.tempo = entry.TempoAtBeat(firstBeat);
    bar.beats = entry.beats;
    bar.beatUnit = entry.denominator;
    bar.subdivisions = subdivisions_;
    bar.countIn = countIn;
    bar.muted = false;
    bar.polyClicks = 0;
    bar.gain = static_cast<float>(entry.volume);
    if (countIn) {
        bar.marks.fill(BeatMark::kBeat);
        bar.marks[0] = BeatMark::kAccent;
    } else {
        std::copy(entry.marks.begin(), entry.marks.end(), bar.marks.begin());
    }
    LayOut(entry, firstBeat, countIn, bar);

    if (countIn) {
        --countInLeft_;
    } else if (++barInEntry_ == entry.bars) {
        barInEntry_ = 0;
        ++entry_;
    }
    return true;
}

}  // namespace tactivo

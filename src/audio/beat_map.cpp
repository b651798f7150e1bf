/*
 * Turns a frame number into bar, beat and tick. AppendBar lays bars end to end in two arrays: the
 * bars, and one flat list of beat starts closed by the table's end frame, so a beat's end is the
 * entry after it. At searches these inside the table; past it, it either repeats the last bar or
 * computes beats on the exact grid. ContinueSteadily has to come after the last AppendBar, which
 * switches the grid off again.
 */
#include "audio/beat_map.h"

#include <algorithm>

namespace tactivo {

namespace {

// Months of frames at any rate: far enough for a track, near enough that the steady grid's
// arithmetic stays inside 64 bits with the largest grid it takes.
constexpr std::int64_t kLastCountedFrame = std::int64_t{1} << 40;
// A grid beat's n * num is about frame * den, so the doubled products stay near 2 * 2^40 * 2^20 =
// 2^61.
constexpr std::int64_t kMaxGridNum = std::int64_t{1} << 32;
constexpr std::int64_t kMaxGridDen = std::int64_t{1} << 20;

// Needs beatEnd > beatStart. Multiplying first keeps the fraction: 6000 frames into a beat of
// 24000 is 6000 * 1920 / 24000 = tick 480.
std::int32_t TickInBeat(std::int64_t frame, std::int64_t beatStart, std::int64_t beatEnd) {
    const std::int64_t tick = (frame - beatStart) * kTicksPerBeat / (beatEnd - beatStart);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(tick, 0, kTicksPerBeat - 1));
}

}  // namespace

bool BeatMap::AppendBar(std::span<const std::int64_t> beatStarts, std::int64_t frames, std::int32_t beatType,
                        double bpm) {
    // Written as !(bpm > 0.0) so that a NaN tempo is refused too.
    if (beatStarts.empty() || beatStarts.front() != 0 || beatType <= 0 || !(bpm > 0.0)) return false;
    // Checked before anything is stored, so a refused bar leaves the map as it was. The last beat
    // is measured against the bar's length.
    for (std::size_t i = 0; i < beatStarts.size(); ++i) {
        const std::int64_t next = i + 1 < beatStarts.size() ? beatStarts[i + 1] : frames;
        if (next <= beatStarts[i]) return false;
    }
    const std::int64_t start = TableFrames();
    const double startTick =
        bars_.empty() ? 0.0 : bars_.back().startTick + double{kTicksPerBeat} * bars_.back().beats;
    if (!beatStarts_.empty()) beatStarts_.pop_back();  // the old end is this bar's first beat
    bars_.push_back({start, beatStarts_.size(), static_cast<std::int32_t>(beatStarts.size()), beatType, bpm,
                     startTick});
    for (const std::int64_t beat : beatStarts) beatStarts_.push_back(start + beat);
    beatStarts_.push_back(start + frames);
    // originBeats_ counts up to the old table end, so the grid no longer holds once a bar is
    // added.
    steady_ = false;
    return true;
}

// Adding half the divisor rounds halves up: with 5/2 frames a beat, beat 1 is (10 + 2) / 4 = 3 and
// beat 2 is (20 + 2) / 4 = 5.
std::int64_t BeatMap::SteadyBeatFrame(std::int64_t n) const { return (2 * n * num_ + den_) / (2 * den_); }

bool BeatMap::ContinueSteadily(std::size_t originBar, std::int64_t beatFramesNum, std::int64_t beatFramesDen) {
    steady_ = false;
    // An empty map fails the first test, so back() below has a bar. A numerator no smaller than
    // the denominator gives each grid beat at least one frame, which TickInBeat divides by.
    if (originBar >= bars_.size() || beatFramesDen < 1 || beatFramesDen > kMaxGridDen ||
        beatFramesNum < beatFramesDen || beatFramesNum > kMaxGridNum) {
        return false;
    }
    const Bar& last = bars_.back();
    const Bar& origin = bars_[originBar];
    // Set before the checks because SteadyBeatFrame reads them.
    num_ = beatFramesNum;
    den_ = beatFramesDen;
    for (std::size_t b = originBar; b < bars_.size(); ++b) {
        const Bar& bar = bars_[b];
        if (bar.beats != last.beats || bar.beatType != last.beatType || bar.bpm != last.bpm) return false;
    }
    // Every beat of those bars, and the table's end, on the grid.
    for (std::size_t i = origin.firstBeat; i < beatStarts_.size(); ++i) {
        const auto n = static_cast<std::int64_t>(i - origin.firstBeat);
        if (beatStarts_[i] != origin.start + SteadyBeatFrame(n)) return false;
    }
    originFrame_ = origin.start;
    // Less one for the closing end entry; this is also the grid number of the first beat past the
    // table.
    originBeats_ = static_cast<std::int64_t>(beatStarts_.size() - 1 - origin.firstBeat);
    steady_ = true;
    return true;
}

BeatPosition BeatMap::At(std::int64_t frame) const {
    if (bars_.empty()) return {};
    frame = std::clamp<std::int64_t>(frame, 0, kLastCountedFrame);
    if (frame < TableFrames()) return InTable(frame);
    return steady_ ? OnSteadyGrid(frame) : RepeatingLastBar(frame);
}

BeatPosition BeatMap::PositionIn(const Bar& bar, std::int64_t barIndex, double startTick, std::int32_t beat,
                                 std::int64_t frame, std::int64_t beatStart, std::int64_t beatEnd) const {
    BeatPosition at;
    at.bar = static_cast<std::int32_t>(std::min<std::int64_t>(barIndex + 1, INT32_MAX));
    at.beat = beat + 1;
    at.tick = TickInBeat(frame, beatStart, beatEnd);
    at.beatsPerBar = bar.beats;
    at.beatType = bar.beatType;
    at.bpm = bar.bpm;
    at.barStartTick = startTick;
    return at;
}

BeatPosition BeatMap::InTable(std::int64_t frame) const {
    // The last bar starting at or before frame; one exists because the first starts at 0 and At
    // clamps negatives.
    const auto bar = std::upper_bound(bars_.begin(), bars_.end(), frame,
                                      [](std::int64_t f, const Bar& b) { return f < b.start; }) - 1;
    const auto first = beatStarts_.begin() + static_cast<std::ptrdiff_t>(bar->firstBeat);
    const auto beat = std::upper_bound(first, first + bar->beats, frame) - 1;
    return PositionIn(*bar, bar - bars_.begin(), bar->startTick, static_cast<std::int32_t>(beat - first), frame,
                      *beat, *(beat + 1));
}

BeatPosition BeatMap::RepeatingLastBar(std::int64_t frame) const {
    const Bar& last = bars_.back();
    const std::int64_t length = TableFrames() - last.start;
    const std::int64_t after = frame - TableFrames();
    const std::int64_t repeat = after / length;
    const std::int64_t into = after % length;
    // The last bar's beats, counted from its start.
    const auto first = beatStarts_.begin() + static_cast<std::ptrdiff_t>(last.firstBeat);
    const auto beat = std::upper_bound(first, first + last.beats, last.start + into) - 1;
    // Moves the last bar's beats onto this repeat. With a last bar of 96000 frames from 96000,
    // frame 300000 has repeat 1, into 12000 and shift 192000, so its beat starts at 288000.
    const std::int64_t shift = TableFrames() + repeat * length - last.start;
    const double startTick = last.startTick + double{kTicksPerBeat} * last.beats * static_cast<double>(repeat + 1);
    return PositionIn(last, static_cast<std::int64_t>(bars_.size()) + repeat, startTick,
                      static_cast<std::int32_t>(beat - first), frame, *beat + shift, *(beat + 1) + shift);
}

BeatPosition BeatMap::OnSteadyGrid(std::int64_t frame) const {
    const Bar& last = bars_.back();
    const std::int64_t x = frame - originFrame_;
    // The last grid beat at or before x: g(m) <= x exactly when 2 m num <= den (2x + 1) - 1.
    const std::int64_t m = std::max((den_ * (2 * x + 1) - 1) / (2 * num_), originBeats_);
    // Beats are counted from the origin rather than summed, so rounding never builds up. With 5/2
    // frames a beat, x = 7 gives m = (2 * 15 - 1) / 10 = 2, the beat starting at 5.
    const std::int64_t afterTable = m - originBeats_;
    const std::int64_t repeat = afterTable / last.beats;
    const auto beat = static_cast<std::int32_t>(afterTable % last.beats);
    const double startTick = last.startTick + double{kTicksPerBeat} * last.beats * static_cast<double>(repeat + 1);
    return PositionIn(last, static_cast<std::int64_t>(bars_.size()) + repeat, startTick, beat, frame,
                      originFrame_ + SteadyBeatFrame(m), originFrame_ + SteadyBeatFrame(m + 1));
}

}  // namespace tactivo

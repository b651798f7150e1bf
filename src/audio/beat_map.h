#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tactivo {

// Where a frame of a track falls in its bars, as a studio counts them.
//
// A beat map is laid out once, on the UI thread, from the bars a track plays (frame 0 is the
// first frame of the first bar), and only read after that: At allocates nothing, takes no lock
// and costs two binary searches, so a real-time callback may ask it on every period.

inline constexpr std::int32_t kTicksPerBeat = 1920;

struct BeatPosition {
    std::int32_t bar = 1;   // from 1
    std::int32_t beat = 1;  // from 1, never past beatsPerBar
    std::int32_t tick = 0;  // 0 .. kTicksPerBeat - 1 into the beat
    std::int32_t beatsPerBar = 4;
    std::int32_t beatType = 4;  // the note value a beat counts: 4 quarters, 8 eighths
    double bpm = 120.0;         // beats of beatType a minute, as the bar starts
    double barStartTick = 0.0;  // ticks of every bar before this one

    bool operator==(const BeatPosition&) const = default;
};

class BeatMap {
public:
    // Appends a bar after the last one (the first starts at frame 0): each beat's first frame
    // counted from the bar's (0 first, rising), and the bar's length in frames. False, and
    // nothing added, for a bar that cannot be counted (no beats, a beat of no frames, a beat
    // type or tempo of 0 or less).
    bool AppendBar(std::span<const std::int64_t> beatStarts, std::int64_t frames, std::int32_t beatType,
                   double bpm);
    // Past the table the bars go on with the last bar's meter on one exact grid: beat n from the
    // first frame of table bar originBar starts at round(n * beatFramesNum / beatFramesDen)
    // frames after it, halves rounded up. False (and the last bar repeats as it is instead) when
    // the bars from originBar on are not of that grid and meter, or the grid is out of range.
    bool ContinueSteadily(std::size_t originBar, std::int64_t beatFramesNum, std::int64_t beatFramesDen);

    // Where frame falls (a frame before 0 counts as 0). Past the table the last bar repeats, or
    // the steady grid goes on, for ever. An empty map answers bar 1, beat 1 of a 4/4 at 120.
    BeatPosition At(std::int64_t frame) const;

    std::size_t BarCount() const { return bars_.size(); }
    std::size_t BeatCount() const { return beatStarts_.empty() ? 0 : beatStarts_.size() - 1; }
    // Frames the table covers.
    std::int64_t TableFrames() const { return beatStarts_.empty() ? 0 : beatStarts_.back(); }
    bool IsSteady() const { return steady_; }

    bool operator==(const BeatMap&) const = default;

private:
    struct Bar {
        std::int64_t start = 0;      // frame
        std::size_t firstBeat = 0;   // into beatStarts_
        std::int32_t beats = 0;
        std::int32_t beatType = 4;
        double bpm = 0.0;
        double startTick = 0.0;

        bool operator==(const Bar&) const = default;
    };

    BeatPosition InTable(std::int64_t frame) const;
    BeatPosition RepeatingLastBar(std::int64_t frame) const;
    BeatPosition OnSteadyGrid(std::int64_t frame) const;
    // Frames from the steady grid's origin to its beat n.
    std::int64_t SteadyBeatFrame(std::int64_t n) const;
    BeatPosition PositionIn(const Bar& bar, std::int64_t barIndex, double startTick, std::int32_t beat,
                            std::int64_t frame, std::int64_t beatStart, std::int64_t beatEnd) const;

    std::vector<Bar> bars_;
    std::vector<std::int64_t> beatStarts_;  // every beat's first frame, then the table's end
    bool steady_ = false;
    std::int64_t originFrame_ = 0;
    std::int64_t originBeats_ = 0;  // beats of the grid before the table's end
    std::int64_t num_ = 0;
    std::int64_t den_ = 1;
};

}  // namespace tactivo

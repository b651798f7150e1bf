#pragma once

#include <array>
#include <cstdint>

namespace tactivo {

// What one beat of a bar plays: the accent sound, the beat sound, or nothing (the beat and
// its subdivision clicks are silent). Written X, x and . in patterns and tempo maps.
enum class BeatMark : std::uint8_t { kAccent, kBeat, kSilent };

// Enough for the longest pattern and for the meters of tempo maps.
inline constexpr std::int32_t kMaxBarBeats = 64;
inline constexpr std::int32_t kMaxBarSubdivisions = 8;
inline constexpr std::int32_t kQuarterBeatUnit = 4;
inline constexpr std::int32_t kMaxBarClicks = kMaxBarBeats * kMaxBarSubdivisions;

// One bar of the click track, laid out to the frame before it plays. The schedule that yields
// it owns all the timing (the whole-frame grid, the exact tempo, swing, a tempo map); the
// click-track source only plays what the plan says. Fixed-size, so that handing out the next
// bar on the player's thread allocates nothing.
struct BarPlan {
    // Counted from the first bar after the count-in: -N..-1 in a count-in of N bars, then 0, 1, ...
    std::int64_t number = 0;
    // The tempo this bar plays, in beats per minute, as shown to the user.
    double tempo = 0.0;
    std::int32_t beats = 0;         // 1..kMaxBarBeats
    std::int32_t subdivisions = 1;  // clicks per beat, 1..kMaxBarSubdivisions
    // The note a beat counts, as a meter's denominator: 4 a quarter note, 8 an eighth.
    std::int32_t beatUnit = kQuarterBeatUnit;
    std::array<BeatMark, kMaxBarBeats> marks{};
    bool countIn = false;  // beats only: the subdivision clicks and the second voice are silent
    bool muted = false;    // silence, though the bar is counted and shown
    // Clicks of a second voice spread evenly over the bar (a polyrhythm); 0 for none.
    std::int32_t polyClicks = 0;
    // Scales every sound of the bar (a tempo map entry's volume); 1 plays them as levelled.
    float gain = 1.0f;
    // Where each click interval starts, in frames from the bar's first frame: click k of beat b
    // is clickStart[b * subdivisions + k]; clickStart[beats * subdivisions] is the bar's length.
    std::array<std::int64_t, kMaxBarClicks + 1> clickStart{};

    std::int32_t Clicks() const { return beats * subdivisions; }
    std::int64_t Frames() const { return clickStart[static_cast<std::size_t>(Clicks())]; }
};

// Yields the bars of a click track one after another, on the player's thread once playing.
// NextBar allocates nothing and throws nothing.
class BarSchedule {
public:
    virtual ~BarSchedule() = default;
    // Fills bar with the next bar; false when the track has ended (the end of a tempo map).
    virtual bool NextBar(BarPlan& bar) = 0;
};

}  // namespace tactivo

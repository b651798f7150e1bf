#pragma once

#include <cstdint>
#include <optional>

namespace tactivo {

// Where an outside transport stands, as a device that follows one reports it: the frame at the
// device's rate and, when another program leads the bars and beats (a timebase master), its
// account of that frame. Bars and beats count from 1; a tick is a fraction of the beat.
struct TransportBeat {
    std::int32_t bar = 1;
    std::int32_t beat = 1;
    double tick = 0;  // whole as a master tells it; a point moved on keeps the fraction
    double ticksPerBeat = 1920.0;
    double bpm = 120.0;
    float beatsPerBar = 4.0f;
    float beatType = 4.0f;

    // Whether a track laid for one still fits the other: the same tempo and meter.
    bool SameGrid(const TransportBeat& other) const {
        return bpm == other.bpm && beatsPerBar == other.beatsPerBar && beatType == other.beatType;
    }
};

struct TransportPoint {
    std::int64_t frame = 0;
    std::optional<TransportBeat> beat;  // nothing: no outside master leads
};

// A point the track must restart at, numbered so that the device knows which track arrives.
struct TransportRelocation {
    std::uint32_t id = 0;
    TransportPoint point;
};

}  // namespace tactivo

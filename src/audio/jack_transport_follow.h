#pragma once

#include <jack/types.h>

#include <atomic>
#include <cstdint>
#include <optional>

#include "audio/jack_wave_out.h"
#include "audio/transport_point.h"
#include "base/latest_value.h"

namespace tactivo {

// What the JACK transport says at the first frame of a period.
struct TransportNow {
    bool rolling = false;
    TransportPoint at;
};

// The transport as jack_transport_query filled it in: the frame, and the timebase master's bars
// and beats when it gives them.
TransportNow TransportNowOf(jack_transport_state_t state, const jack_position_t& position);

// How the process callback follows the transport: it plays the queued track while the transport
// rolls and holds it (silence, nothing consumed) while it stands. The track queued stands for a
// stretch of transport frames; when the transport is not where the track expects it (a locate,
// a start elsewhere, the first period) or an outside master's tempo or meter is not what the
// track was laid for (or its beat is no longer where the track has it: a master may tell the
// bars of a locate a period late), the callback goes silent at once and publishes the point for a new track.
// The feeder lays that track and names it (TrackRelaid) before the Reset that hands the old
// buffers back; the buffers queued after the Reset are the new track, whose first frame stands
// for the point's frame. While the transport rolls, the point handed to the feeder lies a little
// ahead of it (kLeadMs and a period), the time a new track takes to come: the track starts
// there, silent up to its next click, and plays from the period frame it stands for. Should it
// come later still, the callback passes over the frames it missed. Either way every click
// lands on its frame; those due before the track is in are not heard.
//
// Period runs on the real-time thread and takes no lock, allocates nothing and makes no system
// call; TakeRelocation and TrackRelaid belong to the feeder; the rest to any thread.
class JackTransportFollow {
public:
    JackTransportFollow(JackPortFeed& feed, std::int32_t sampleRate) : feed_(feed), sampleRate_(sampleRate) {}

    // One period of `frames` frames. When the track is heard from a new place from this
    // period on (after a relocation, on a resume), the frame of the source's bar layout at the
    // period's first frame; nothing otherwise.
    std::optional<std::int64_t> Period(float* const* ports, std::uint32_t frames, std::uint32_t volume,
                                       const TransportNow& now);

    // Ahead of a rolling transport by what a new track takes to come, beside a period.
    static constexpr std::int32_t kLeadMs = 10;

    bool TakeRelocation(TransportRelocation& relocation);
    void TrackRelaid(std::uint32_t relocation, std::int64_t layoutFrame);

    // Where in the last period the track's frames began to be heard (0 when none were).
    std::uint32_t LastHeardOffset() const { return heardOffset_; }

    // Whether the track is heard now.
    bool Plays() const { return plays_.load(std::memory_order_acquire); }
    // Relocations asked for, and starts and stops of what is heard, so far.
    std::uint32_t Moves() const { return moves_.load(std::memory_order_acquire); }

private:
    // Takes the relocation of the track that follows a reset the feed handled.
    void NoteReset();
    void SetPlays(bool plays);
    // Whether the master's beat at `now` is where the track laid for it puts that frame.
    bool OnLaidBeat(const TransportNow& now) const;

    JackPortFeed& feed_;
    const std::int32_t sampleRate_;
    LatestValue<TransportRelocation> relocations_;  // callback -> feeder
    std::atomic<std::uint32_t> acceptedId_{0};      // feeder -> callback, read on a reset
    std::atomic<std::int64_t> acceptedLayout_{0};
    std::atomic<std::int64_t> acceptedFrame_{0};
    // The callback's account for the feeder: the frame after its last period while rolling
    // (-1 standing), and the period's length.
    std::atomic<std::int64_t> rolledTo_{-1};
    std::atomic<std::uint32_t> periodFrames_{0};
    // The feeder's: the relocation it took last and the frame it moved it to.
    std::uint32_t takenId_ = 0;
    std::int64_t takenFrame_ = 0;
    std::atomic<bool> plays_{false};
    std::atomic<std::uint32_t> moves_{0};

    // The callback's own.
    std::uint32_t issued_ = 0;        // the newest relocation asked for
    std::int64_t issuedFrame_ = 0;    // and its transport frame
    std::optional<TransportBeat> laidFor_;  // and the frame it was laid at: issuedFrame_
    bool expectedKnown_ = false;      // false until the first period: the track is always laid
    std::int64_t expected_ = 0;       // the transport frame this period should start at
    std::uint32_t resetsSeen_ = 0;
    std::uint32_t trackId_ = 0;       // the relocation the queued buffers play
    std::int64_t trackTransport_ = 0;  // the transport frame of that track's first frame
    std::int64_t trackLayout_ = 0;     // and its frame in the source's layout
    std::int64_t trackNext_ = 0;       // the transport frame of the next queued frame
    std::uint32_t heardOffset_ = 0;
};

}  // namespace tactivo

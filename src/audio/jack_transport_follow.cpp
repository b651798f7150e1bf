#include "audio/jack_transport_follow.h"

#include <jack/transport.h>

#include <cmath>

namespace tactivo {

TransportNow TransportNowOf(jack_transport_state_t state, const jack_position_t& position) {
    TransportNow now;
    // Starting: the transport waits for slow clients; nothing is heard yet.
    now.rolling = state == JackTransportRolling;
    now.at.frame = position.frame;
    if ((position.valid & JackPositionBBT) != 0 && position.beats_per_minute > 0 && position.beats_per_bar > 0 &&
        position.ticks_per_beat > 0) {
        TransportBeat beat;
        beat.bar = position.bar;
        beat.beat = position.beat;
        beat.tick = position.tick;
        beat.ticksPerBeat = position.ticks_per_beat;
        beat.bpm = position.beats_per_minute;
        beat.beatsPerBar = position.beats_per_bar;
        beat.beatType = position.beat_type;
        now.at.beat = beat;
    }
    return now;
}

void JackTransportFollow::TrackRelaid(std::uint32_t relocation, std::int64_t layoutFrame) {
    acceptedLayout_.store(layoutFrame, std::memory_order_relaxed);
    // Released by the Reset request that follows, which the callback reads with acquire.
    acceptedId_.store(relocation, std::memory_order_release);
}

void JackTransportFollow::NoteReset() {
    if (feed_.ResetsHandled() == resetsSeen_) return;
    resetsSeen_ = feed_.ResetsHandled();
    trackId_ = acceptedId_.load(std::memory_order_acquire);
    trackLayout_ = acceptedLayout_.load(std::memory_order_relaxed);
    trackTransport_ = trackId_ == issued_ ? issuedFrame_ : 0;
    trackNext_ = trackTransport_;
}

namespace {

// A master's tick is a whole number: its beat is known to a tick, and told afresh each period.
constexpr double kBeatToleranceTicks = 4;

double BeatsIntoBar(const TransportBeat& beat) {
    return beat.beat - 1 + (beat.ticksPerBeat > 0 ? beat.tick / beat.ticksPerBeat : 0.0);
}

}  // namespace

bool JackTransportFollow::OnLaidBeat(const TransportNow& now) const {
    if (!now.at.beat || !laidFor_ || sampleRate_ <= 0) return true;
    const TransportBeat& beat = *now.at.beat;
    const double beatsPerBar = laidFor_->beatsPerBar;
    const double rolled = static_cast<double>(now.at.frame - issuedFrame_) * laidFor_->bpm / (60.0 * sampleRate_);
    const double expected = std::fmod(BeatsIntoBar(*laidFor_) + rolled, beatsPerBar);
    const double off = std::fabs(expected - BeatsIntoBar(beat));
    const double apart = std::min(off, beatsPerBar - off);
    return apart * beat.ticksPerBeat <= kBeatToleranceTicks;
}

void JackTransportFollow::SetPlays(bool plays) {
    if (plays_.load(std::memory_order_relaxed) == plays) return;
    plays_.store(plays, std::memory_order_release);
    moves_.fetch_add(1, std::memory_order_acq_rel);
}

std::optional<std::int64_t> JackTransportFollow::Period(float* const* ports, std::uint32_t frames,
                                                        std::uint32_t volume, const TransportNow& now) {
    feed_.TakeReset();
    NoteReset();
    const std::optional<TransportBeat>& beat = now.at.beat;
    const bool regrid = beat.has_value() != laidFor_.has_value() || (beat && !beat->SameGrid(*laidFor_));
    if (!expectedKnown_ || now.at.frame != expected_ || regrid || !OnLaidBeat(now)) {
        ++issued_;
        issuedFrame_ = now.at.frame;
        laidFor_ = beat;
        expectedKnown_ = true;
        relocations_.Publish(TransportRelocation{issued_, now.at});
        moves_.fetch_add(1, std::memory_order_acq_rel);
    }
    expected_ = now.at.frame + (now.rolling ? frames : 0);
    if (!now.rolling || trackId_ != issued_) {
        feed_.Silence(ports, frames);
        SetPlays(false);
        return std::nullopt;
    }
    // The frames the transport rolled on while the track was being laid go unheard.
    if (trackNext_ < now.at.frame) trackNext_ += feed_.Skip(static_cast<std::uint32_t>(now.at.frame - trackNext_));
    // A reset that came in meanwhile was handled by the feed itself: the new track starts later.
    NoteReset();
    if (trackId_ != issued_ || trackNext_ != now.at.frame) {
        feed_.Silence(ports, frames);
        SetPlays(false);
        return std::nullopt;
    }
    feed_.Fill(ports, frames, volume);
    // What a dry queue could not fill is passed over in the next period: the track keeps time.
    trackNext_ += feed_.LastFilled();
    if (feed_.ResetsHandled() != resetsSeen_) {
        NoteReset();
        return std::nullopt;
    }
    const bool resumed = !plays_.load(std::memory_order_relaxed);
    SetPlays(true);
    if (!resumed) return std::nullopt;
    return trackLayout_ + (now.at.frame - trackTransport_);
}

}  // namespace tactivo

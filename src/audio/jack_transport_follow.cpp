#include "audio/jack_transport_follow.h"

#include <jack/transport.h>

#include <array>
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

namespace {

// The master's account of the frame `beats` beats on, at its tempo and meter.
TransportBeat BeatsOn(TransportBeat beat, double beats) {
    const double perBar = beat.beatsPerBar;
    double inBar = beat.beat - 1 + (beat.ticksPerBeat > 0 ? beat.tick / beat.ticksPerBeat : 0.0) + beats;
    const double bars = std::floor(inBar / perBar);
    inBar -= bars * perBar;
    beat.bar += static_cast<std::int32_t>(bars);
    beat.beat = static_cast<std::int32_t>(std::floor(inBar)) + 1;
    beat.tick = (inBar - std::floor(inBar)) * beat.ticksPerBeat;
    return beat;
}

}  // namespace

bool JackTransportFollow::TakeRelocation(TransportRelocation& relocation) {
    if (!relocations_.Take(relocation)) return false;
    const std::int64_t rolledTo = rolledTo_.load(std::memory_order_acquire);
    if (rolledTo >= 0) {
        const std::int64_t lead = periodFrames_.load(std::memory_order_relaxed) + std::int64_t{sampleRate_} * kLeadMs / 1000;
        const std::int64_t ahead = rolledTo + lead - relocation.point.frame;
        if (ahead > 0) {
            relocation.point.frame += ahead;
            if (relocation.point.beat) {
                const TransportBeat& beat = *relocation.point.beat;
                relocation.point.beat = BeatsOn(beat, static_cast<double>(ahead) * beat.bpm / (60.0 * sampleRate_));
            }
        }
    }
    takenId_ = relocation.id;
    takenFrame_ = relocation.point.frame;
    return true;
}

void JackTransportFollow::TrackRelaid(std::uint32_t relocation, std::int64_t layoutFrame) {
    acceptedLayout_.store(layoutFrame, std::memory_order_relaxed);
    acceptedFrame_.store(relocation == takenId_ ? takenFrame_ : 0, std::memory_order_relaxed);
    // Released by the Reset request that follows, which the callback reads with acquire.
    acceptedId_.store(relocation, std::memory_order_release);
}

void JackTransportFollow::NoteReset() {
    if (feed_.ResetsHandled() == resetsSeen_) return;
    resetsSeen_ = feed_.ResetsHandled();
    trackId_ = acceptedId_.load(std::memory_order_acquire);
    trackLayout_ = acceptedLayout_.load(std::memory_order_relaxed);
    trackTransport_ = trackId_ == issued_ ? acceptedFrame_.load(std::memory_order_relaxed) : 0;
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
    heardOffset_ = 0;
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
    rolledTo_.store(now.rolling ? expected_ : -1, std::memory_order_release);
    periodFrames_.store(frames, std::memory_order_relaxed);
    if (!now.rolling || trackId_ != issued_) {
        feed_.Silence(ports, frames);
        SetPlays(false);
        return std::nullopt;
    }
    // The frames the transport rolled on while the track was being laid go unheard.
    if (trackNext_ < now.at.frame) trackNext_ += feed_.Skip(static_cast<std::uint32_t>(now.at.frame - trackNext_));
    // A reset that came in meanwhile was handled by the feed itself: the new track starts later.
    NoteReset();
    // The track starts ahead, or its buffers have yet to reach the frame.
    const std::int64_t startsAt = trackNext_ - now.at.frame;
    if (trackId_ != issued_ || startsAt < 0 || startsAt >= frames) {
        feed_.Silence(ports, frames);
        SetPlays(false);
        return std::nullopt;
    }
    const auto offset = static_cast<std::uint32_t>(startsAt);
    heardOffset_ = offset;
    feed_.Silence(ports, offset);
    std::array<float*, JackPortFeed::kMaxChannels> from{};
    for (unsigned c = 0; c < feed_.Channels(); ++c) from[c] = ports[c] + offset;
    feed_.Fill(from.data(), frames - offset, volume);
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

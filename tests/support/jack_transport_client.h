#pragma once

#include <jack/jack.h>
#include <jack/transport.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "support/jack_server.h"

namespace tactivo::test {

// A client that drives the JACK transport (start, stop, locate) and hears one input port by
// transport frame: every onset (the signal rising above a level after a quiet stretch) with the
// transport frame it came at and its peak, and any sound that came while the transport stood.
// With a tempo it is the timebase master too, publishing steady bars of beatsPerBar beats (of
// beatType notes, which the tempo counts) from frame 0 (a new tempo lays them anew from frame 0,
// as if it had always held). Memory is reserved beforehand; the callbacks take no lock.
class JackTransportClient {
public:
    struct Onset {
        std::int64_t frame = 0;  // transport frame
        float peak = 0.0f;       // over the click's first kPeakFrames
    };
    static constexpr float kLevel = 0.01f;
    static constexpr std::uint32_t kQuietBefore = 4000;
    static constexpr std::uint32_t kPeakFrames = 1000;

    JackTransportClient(const std::string& server, const std::string& name, double masterBpm = 0,
                        double beatsPerBar = 4, float beatType = 4)
        : onsets_(4096), masterBpm_(masterBpm), beatsPerBar_(beatsPerBar), beatType_(beatType) {
        client_ = OpenTestClient(server, name);
        if (client_ == nullptr) return;
        rate_ = jack_get_sample_rate(client_);
        port_ = jack_port_register(client_, "in_1", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        jack_set_process_callback(client_, &JackTransportClient::Process, this);
        jack_transport_stop(client_);
        jack_transport_locate(client_, 0);
        if (port_ == nullptr || jack_activate(client_) != 0 ||
            (masterBpm_.load() > 0 && jack_set_timebase_callback(client_, 0, &JackTransportClient::Publish, this) != 0)) {
            jack_client_close(client_);
            client_ = nullptr;
        }
    }
    ~JackTransportClient() {
        if (client_ == nullptr) return;
        if (masterBpm_.load() > 0) jack_release_timebase(client_);
        jack_deactivate(client_);
        jack_client_close(client_);
    }
    JackTransportClient(const JackTransportClient&) = delete;
    JackTransportClient& operator=(const JackTransportClient&) = delete;

    bool ok() const { return client_ != nullptr; }
    std::string PortName() const { return client_ ? jack_port_name(port_) : ""; }
    std::int32_t Rate() const { return static_cast<std::int32_t>(rate_); }
    void Start() { jack_transport_start(client_); }
    void Stop() { jack_transport_stop(client_); }
    void Locate(std::int64_t frame) { jack_transport_locate(client_, static_cast<jack_nframes_t>(frame)); }
    std::int64_t Frame() const { return jack_get_current_transport_frame(client_); }
    void SetMasterBpm(double bpm) { masterBpm_.store(bpm, std::memory_order_relaxed); }

    std::vector<Onset> Onsets() const {
        const std::size_t n = count_.load(std::memory_order_acquire);
        return std::vector<Onset>(onsets_.begin(), onsets_.begin() + static_cast<std::ptrdiff_t>(n));
    }
    // Frames above the level that came while the transport stood.
    std::uint64_t SoundWhileStopped() const { return stoppedSound_.load(std::memory_order_relaxed); }

private:
    static int Process(jack_nframes_t frames, void* arg) {
        auto* self = static_cast<JackTransportClient*>(arg);
        const auto* in = static_cast<const float*>(jack_port_get_buffer(self->port_, frames));
        jack_position_t pos{};
        const bool rolling = jack_transport_query(self->client_, &pos) == JackTransportRolling;
        for (jack_nframes_t i = 0; i < frames; ++i) {
            const float v = std::fabs(in[i]);
            const std::size_t n = self->count_.load(std::memory_order_relaxed);
            if (n > 0 && self->sincePeak_ < kPeakFrames) {
                Onset& last = self->onsets_[n - 1];
                if (v > last.peak) last.peak = v;
                ++self->sincePeak_;
            }
            if (v <= kLevel) {
                ++self->quiet_;
                continue;
            }
            if (!rolling) self->stoppedSound_.fetch_add(1, std::memory_order_relaxed);
            if ((!self->heard_ || self->quiet_ > kQuietBefore) && n < self->onsets_.size()) {
                self->onsets_[n] = Onset{static_cast<std::int64_t>(pos.frame) + i, v};
                self->sincePeak_ = 0;
                self->count_.store(n + 1, std::memory_order_release);
            }
            self->heard_ = true;
            self->quiet_ = 0;
        }
        return 0;
    }

    static void Publish(jack_transport_state_t, jack_nframes_t, jack_position_t* pos, int, void* arg) {
        const auto* self = static_cast<const JackTransportClient*>(arg);
        constexpr double kTicks = 1920;
        const double bpm = self->masterBpm_.load(std::memory_order_relaxed);
        const double beats = static_cast<double>(pos->frame) * bpm / (60.0 * pos->frame_rate);
        const double bars = std::floor(beats / self->beatsPerBar_);
        const double inBar = beats - bars * self->beatsPerBar_;
        pos->valid = JackPositionBBT;
        pos->bar = static_cast<std::int32_t>(bars) + 1;
        pos->beat = static_cast<std::int32_t>(std::floor(inBar)) + 1;
        pos->tick = static_cast<std::int32_t>((inBar - std::floor(inBar)) * kTicks);
        pos->bar_start_tick = bars * self->beatsPerBar_ * kTicks;
        pos->beats_per_bar = static_cast<float>(self->beatsPerBar_);
        pos->beat_type = self->beatType_;
        pos->ticks_per_beat = kTicks;
        pos->beats_per_minute = bpm;
    }

    std::vector<Onset> onsets_;
    std::atomic<std::size_t> count_{0};
    std::atomic<std::uint64_t> stoppedSound_{0};
    bool heard_ = false;
    std::uint32_t quiet_ = 0;
    std::uint32_t sincePeak_ = kPeakFrames;
    std::atomic<double> masterBpm_;
    double beatsPerBar_;
    float beatType_;  // the note a beat is; the tempo counts those
    jack_nframes_t rate_ = 0;
    jack_client_t* client_ = nullptr;
    jack_port_t* port_ = nullptr;
};

}  // namespace tactivo::test

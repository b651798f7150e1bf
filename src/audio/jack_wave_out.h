#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "audio/wave_out.h"
#include "settings/setting.h"

namespace tactivo {

// The JACK back end of the wave-out layer: a client with one output port per channel (out_1,
// out_2, ...) whose process callback copies the queued buffers to its ports. The callback
// takes no lock, allocates nothing and makes no system call: buffers reach it through a
// lock-free queue, and a completion thread returns the played ones. JACK plays at the server's
// rate only; a format at another rate is refused, and the sounds are resampled to it instead.

// The device's name in the device list, while a server answers.
inline constexpr char kJackDeviceName[] = "[JACK] default";

// What a playback that the server ended says, the server's reason after it in brackets.
inline constexpr char kJackGoneMessage[] = "the JACK server stopped or dropped the client";

// The client's name ("tactivo"; JACK numbers a name that is taken).
inline constexpr TextSetting kJackClientNameSetting{kSettingsSubkey, u"JackClientName", u"tactivo"};
// Where the ports go: empty for the server's physical playback ports, "none", or input ports
// by full name separated by commas ("system:playback_1,system:playback_2").
inline constexpr TextSetting kJackConnectSetting{kSettingsSubkey, u"JackConnect", u""};

// The ports to connect to, as the setting's text gives them: nothing for the physical ones, an
// empty list for "none" (in any capitals).
std::optional<std::vector<std::string>> ParseJackConnections(const std::string& text);

// tactivo-cli's one-run choices in place of the stored ones; nothing: the stored one.
void OverrideJackOptions(std::optional<std::string> clientName, std::optional<std::string> connections);

// Whether the client follows the JACK transport: it plays while the transport rolls, track frame F
// at transport frame F (or on an outside timebase master's bars and beats), and moves with it.
inline constexpr BoolSetting kJackTransportSetting{kSettingsSubkey, u"JackTransport", false};
// tactivo-cli's one-run choice in place of the stored one; nothing: the stored one.
void OverrideJackTransport(std::optional<bool> follow);
// The one-run choice, else the stored one.
bool JackTransportChosen();
// Whether the client becomes the transport's timebase master while it plays, publishing the
// bar, beat and tick of the track. What plays must be what is published: a master's track
// follows the transport as if following had been chosen too.
inline constexpr BoolSetting kJackMasterSetting{kSettingsSubkey, u"JackMaster", false};
// tactivo-cli's one-run choice in place of the stored one; nothing: the stored one.
void OverrideJackMaster(std::optional<bool> master);
// The one-run choice, else the stored one.
bool JackMasterChosen();

// What a short-lived client found on the default server (or JACK_DEFAULT_SERVER's).
struct JackServerInfo {
    bool running = false;
    std::int32_t sampleRate = 0;
    std::uint32_t periodFrames = 0;
};
JackServerInfo ProbeJackServer();

// Opens a client on the default server for a 16-bit format at the server's rate (either mode:
// JACK converts nothing). kWaveBadDevice when no server answers, kWaveBadFormat for another
// rate. `volume` must outlive the stream.
WaveOutResult OpenJackWaveOut(const WaveFormat& format, LEvent& doneEvent,
                              std::shared_ptr<const WaveVolume> volume,
                              std::unique_ptr<WaveOutStream>& stream);

// One producer and one consumer at a time; neither ever waits.
class HeaderRing {
public:
    static constexpr std::size_t kSize = 128;  // more than the output device ever queues

    bool Push(WaveHeader* header);
    WaveHeader* Pop();

private:
    std::array<WaveHeader*, kSize> items_{};
    std::atomic<std::size_t> head_{0};
    std::atomic<std::size_t> tail_{0};
};

// What the process callback does, apart from JACK: copies queued 16-bit buffers to float
// ports and hands the played ones back, without a lock, an allocation or a system call.
// Queue runs on the feeder's thread, Fill on the real-time one, ReturnPlayed and the reset
// calls on any other (one at a time).
class JackPortFeed {
public:
    static constexpr unsigned kMaxChannels = 8;

    explicit JackPortFeed(unsigned channels) : channels_(channels) {}

    // False when the ring is full (the header stays unqueued).
    bool Queue(WaveHeader& header);
    // Fills `frames` frames of each channel's port (ports[c]) from the queue at the stream's
    // volume; a period that finds the queue dry after a buffer has played is one underrun,
    // and plays silence where it lacks. Returns the offset at which the first buffer since
    // the start or the last reset began in this period, or -1.
    std::int32_t Fill(float* const* ports, std::uint32_t frames, std::uint32_t volume);
    // Hands every queued buffer back when a reset was asked for since the last call (Fill asks
    // too); true when it did. Fill's thread.
    bool TakeReset();
    // Fill's thread: the resets handled so far.
    std::uint32_t ResetsHandled() const { return handledRequest_; }
    // Frames the last Fill took from the queue (fewer than asked when it ran dry); 0 when no
    // Fill came since BeginPeriod.
    std::uint32_t LastFilled() const { return lastFilled_; }
    // Passes over up to `frames` queued frames unheard, as though played; returns how many
    // there were. Fill's thread.
    std::uint32_t Skip(std::uint32_t frames);
    // Fills `frames` frames of each port with silence, holding the queue as it is.
    void Silence(float* const* ports, std::uint32_t frames) const;
    // Marks the played buffers done; true when there was any.
    bool ReturnPlayed();
    // Asks the next Fill to hand back every buffer it holds; the result names the request.
    std::uint32_t RequestReset();
    bool ResetHandled(std::uint32_t request) const;
    // For a callback that runs no more: every buffer still held is marked done, and Fill only
    // plays silence from now on.
    void TakeBackAll();
    std::uint64_t Underruns() const { return underruns_.load(std::memory_order_relaxed); }
    unsigned Channels() const { return channels_; }
    // Fill's thread: frames of buffers played or skipped since the start or the last reset.
    std::int64_t PlayedFrames() const { return playedFrames_; }
    // Fill's thread: a period starts, in which Fill runs at most once.
    void BeginPeriod() { lastFilled_ = 0; }

private:
    // Takes up to `frames` queued frames, in runs within one buffer: run(at, buffer, offset, n)
    // for n frames from `offset` of the buffer, the period's frame `at` on. The first buffer
    // since the start or the last reset begins at `first`. Returns the frames taken.
    template <class Run>
    std::uint32_t Take(std::uint32_t frames, std::int32_t& first, Run run);

    const unsigned channels_;
    HeaderRing queue_;   // feeder -> Fill
    HeaderRing played_;  // Fill -> ReturnPlayed
    std::mutex returnMutex_;
    // Fill's own.
    WaveHeader* current_ = nullptr;
    std::uint32_t offset_ = 0;  // frames of current_ already played
    std::int64_t playedFrames_ = 0;
    std::uint32_t lastFilled_ = 0;
    std::uint32_t handledRequest_ = 0;
    bool primed_ = false;  // a buffer has played since the start or the last reset
    std::atomic<std::uint32_t> resetRequest_{0};
    std::atomic<std::uint32_t> resetHandled_{0};
    std::atomic<bool> silenced_{false};
    std::atomic<std::uint64_t> underruns_{0};
};

// What JACK said on its error channel since the last call (it never reaches standard error:
// a failure's message carries it where it matters).
std::string TakeJackMessages();

}  // namespace tactivo

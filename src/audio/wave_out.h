#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "audio/transport_point.h"
#include "audio/wave_format.h"
#include "base/event.h"

namespace tactivo {

class BeatMap;
class TrackMarkRing;

// The wave-out layer: numbered output devices that play queued buffers of 16-bit PCM.
//
// A stream is one open device. Its owner prepares headers, writes them (they queue in write
// order) and waits on the done event that it handed to Open. Each header completes in queue
// order, once its last frame has gone to the device: the layer clears kHeaderInQueue, sets
// kHeaderDone and then sets the done event. Reset returns every queued header at once.
// Write and Reset may be called from different threads; the flags are atomic for that reason.

// The default device (ALSA's "default").
inline constexpr std::int32_t kWaveMapper = -1;

enum WaveOutResult : std::int32_t {
    kWaveOk = 0,
    kWaveError = 1,
    kWaveBadDevice = 2,
    kWaveNoMemory = 3,
    kWaveBadFormat = 4,       // the device does not take this format (in this open mode)
    kWaveStillPlaying = 5,    // the header is still queued
    kWaveUnprepared = 6,      // the header was not prepared
};

enum WaveHeaderFlags : std::uint32_t {
    kHeaderDone = 0x01,
    kHeaderPrepared = 0x02,
    kHeaderInQueue = 0x10,
};

// A buffer handed to a stream. The memory stays the owner's; the stream reads it while the
// header is queued.
struct WaveHeader {
    std::uint8_t* data = nullptr;
    std::uint32_t bufferLength = 0;  // bytes to play
    std::int32_t user = 0;           // the owner's word, untouched by the layer
    std::atomic<std::uint32_t> flags{0};
};

enum class WaveOpenMode : std::uint8_t {
    kAsIs,             // the device must take the exact format
    kAllowConversion,  // the layer may convert rate, channels and sample format
};

// Per-stream gain: the low 16 bits are the left channel, the high 16 the right;
// 0xFFFF is full volume. Applied by the layer to the 16-bit samples, never through a mixer.
using WaveVolume = std::atomic<std::uint32_t>;
inline constexpr std::uint32_t kFullWaveVolume = 0xFFFFFFFFu;

// Scales interleaved 16-bit samples in place: channel 0 by the left half, channel 1 by the
// right half, further channels by the mean of the two.
void ApplyWaveVolume(std::int16_t* samples, std::size_t frames, unsigned channels,
                     std::uint32_t volume);

// What a back end does to a header as it queues it, and as it returns it (kHeaderInQueue goes
// before kHeaderDone arrives, so a header seen done can be unprepared).
void MarkHeaderQueued(WaveHeader& header);
void MarkHeaderDone(WaveHeader& header);

// Whether the layer's 16-bit back ends take the format at all.
bool IsPlayable16BitFormat(const WaveFormat& format);

// One open device. Destroying it resets and closes it.
class WaveOutStream {
public:
    virtual ~WaveOutStream() = default;

    virtual WaveOutResult Prepare(WaveHeader& header);
    // kWaveStillPlaying while the header is queued.
    virtual WaveOutResult Unprepare(WaveHeader& header);
    // Queues a prepared header (kWaveUnprepared otherwise).
    virtual WaveOutResult Write(WaveHeader& header) = 0;
    // Stops playing and returns every queued header, marked done, before returning.
    virtual WaveOutResult Reset() = 0;
    // How long after the stream was opened its first frame is heard, in milliseconds, as the
    // device reports it once it plays; 0 until then and for a device that reports nothing.
    // Any thread may ask.
    virtual std::int32_t OutputLatencyMs() const;
    // Periods the device had to fill with silence because no buffer was queued in time, since
    // the stream opened (0 for a device that cannot tell). Any thread may ask.
    virtual std::uint64_t UnderrunCount() const;
    // Empty while the device plays; once it has gone for good (a sound server stopped or
    // dropped the stream), what happened, for a person. Any thread may ask.
    virtual std::string FailureMessage() const;
    // The bars and beats of what the stream plays (frame 0: its first frame), for a device that
    // tells other programs where the music is; called once, right after the open, on the
    // opener's thread. Only such a device calls `map`, so that no other lays one out; it keeps
    // the map for its lifetime. True when it publishes them.
    virtual bool PublishBeatMap(const std::function<std::shared_ptr<const BeatMap>()>& map);
    // Where the source played on this stream should push its track marks, for a device that
    // plays them (MIDI notes and clock beside the sound); null for one that does not ask.
    // The ring lives as long as the stream.
    virtual TrackMarkRing* TrackMarks();

    // For a device that plays on an outside transport (it starts, stops and moves the music):
    // the stream holds its queued buffers while the transport stands, and asks for a new track
    // when it moves. Called once, right after the open, on the opener's thread; true when the
    // stream follows one. It sets `moved` whenever the transport has moved (a relocation waits
    // in TakeRelocation, or it started or stopped rolling); the event outlives the stream.
    virtual bool FollowTransport(LEvent& moved);
    // The feeder's: the newest point the track must restart at, not yet taken; false for none.
    virtual bool TakeRelocation(TransportRelocation& relocation);
    // The feeder's, before the Reset that hands the old track's buffers back: the buffers
    // queued after it play the track for `relocation`, whose first frame is `layoutFrame` of
    // the source's own bars.
    virtual void TrackRelaid(std::uint32_t relocation, std::int64_t layoutFrame);
    // Whether what the stream queues is heard now: false while the transport stands or the
    // track for its latest point has yet to arrive. Any thread.
    virtual bool TransportPlays() const;
    // How often the transport has moved since the open; any thread.
    virtual std::uint32_t TransportMoves() const;
};

// The numbered output devices of the process and how to open them.
// Device numbers run 0..DeviceCount() - 1; kWaveMapper is the default device.
class WaveOutLayer {
public:
    virtual ~WaveOutLayer() = default;

    // Re-reads the devices from the system and returns their count.
    virtual std::int32_t RefreshDevices() = 0;
    // The count and names from the last refresh.
    virtual std::int32_t DeviceCount() = 0;
    // The device's product name (UTF-8), unique among the devices; empty for no such device.
    virtual std::string DeviceName(std::int32_t device) = 0;

    virtual WaveOutResult Open(std::int32_t device, const WaveFormat& format, LEvent& doneEvent,
                               WaveOpenMode mode, std::unique_ptr<WaveOutStream>& stream) = 0;
    // The one rate the device plays at when it takes no other (a sound server that runs at its
    // own rate), so that sounds can be brought to it; 0 when it takes any rate.
    virtual std::int32_t FixedSampleRate(std::int32_t device);

    // The device's volume, kept across opens; applies to its streams from the next buffer on.
    virtual WaveOutResult SetVolume(std::int32_t device, std::uint32_t volume) = 0;
    virtual WaveOutResult GetVolume(std::int32_t device, std::uint32_t& volume) = 0;
};

// The layer the output device uses: the system's devices unless a test replaced them.
WaveOutLayer& CurrentWaveOutLayer();

// Puts a layer in place of the system's for the object's lifetime (tests).
class ScopedWaveOutLayer {
public:
    explicit ScopedWaveOutLayer(WaveOutLayer& layer);
    ~ScopedWaveOutLayer();
    ScopedWaveOutLayer(const ScopedWaveOutLayer&) = delete;
    ScopedWaveOutLayer& operator=(const ScopedWaveOutLayer&) = delete;

private:
    WaveOutLayer* previous_;
};

}  // namespace tactivo

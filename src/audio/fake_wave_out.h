#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audio/wave_out.h"

namespace tactivo {

// A wave-out layer for tests: named devices that queue what they are given and complete
// buffers only when the test says so. Completions follow the layer's rules (queue order,
// flags before the done event).
class FakeWaveOutLayer : public WaveOutLayer {
public:
    struct OpenCall {
        std::int32_t device;
        WaveFormat format;
        WaveOpenMode mode;
    };
    // One written buffer as the stream saw it, with the gain of the device applied.
    struct WrittenBuffer {
        std::vector<std::int16_t> samples;
        std::int32_t user;
    };

    explicit FakeWaveOutLayer(std::vector<std::string> deviceNames = {"Fake Device"});
    ~FakeWaveOutLayer() override;

    std::int32_t RefreshDevices() override;
    std::int32_t DeviceCount() override;
    std::string DeviceName(std::int32_t device) override;
    WaveOutResult Open(std::int32_t device, const WaveFormat& format, LEvent& doneEvent,
                       WaveOpenMode mode, std::unique_ptr<WaveOutStream>& stream) override;
    WaveOutResult SetVolume(std::int32_t device, std::uint32_t volume) override;
    WaveOutResult GetVolume(std::int32_t device, std::uint32_t& volume) override;
    std::int32_t FixedSampleRate(std::int32_t device) override;

    // Set-up: which open modes succeed, and a device list for the next refresh.
    void SetAcceptedModes(bool asIs, bool allowConversion);
    void SetDeviceNames(std::vector<std::string> names);
    // Makes Unprepare answer kWaveStillPlaying whatever the header's state (a stuck driver).
    void SetUnprepareStuck(bool stuck);
    // The output latency that open streams report (a sound server, a Bluetooth sink).
    void SetOutputLatencyMs(std::int32_t latencyMs);
    // Every device plays at this rate only and refuses any other (0: any rate), as a sound
    // server does.
    void SetFixedSampleRate(std::int32_t rate);
    // What open streams report: underruns so far, and a failure (empty: none), as a sound
    // server that stopped would.
    void SetUnderruns(std::uint64_t count);
    void SetFailure(std::string message);
    // Whether streams opened from now on publish the beat map they are handed, as a JACK
    // timebase master does.
    void SetPublishesBeats(bool publishes);

    // An outside transport that the streams opened from now on follow: it stands (nothing is
    // heard) until SetTransportPlays; MoveTransport asks for a track at the point.
    void SetFollowsTransport(bool follows);
    void MoveTransport(const TransportPoint& point);
    void SetTransportPlays(bool plays);
    // The tracks the feeder named after a move: the relocation and the source's layout frame.
    struct Relaid {
        std::uint32_t relocation;
        std::int64_t layoutFrame;
        bool operator==(const Relaid&) const = default;
    };
    std::vector<Relaid> RelaidTracks() const;

    // Completes up to `count` of the oldest queued buffers of the open stream; returns how many.
    int Complete(int count = 1);
    // Completes every queued buffer.
    int CompleteAll();

    // Observations.
    bool IsOpen() const;
    int QueuedCount() const;
    int ResetCount() const;
    int UnprepareCalls() const;
    std::vector<OpenCall> OpenCalls() const;
    std::vector<WrittenBuffer> Written() const;
    // The map the last stream published; null when it published none.
    std::shared_ptr<const BeatMap> PublishedBeatMap() const;

private:
    class Stream;
    friend class Stream;

    std::uint32_t& VolumeSlot(std::int32_t device);
    bool IsDevice(std::int32_t device) const;

    mutable std::mutex mutex_;
    std::vector<std::string> names_;
    std::vector<std::string> pendingNames_;
    std::vector<std::uint32_t> volumes_;  // [0] the default device, [i + 1] device i
    bool acceptAsIs_ = true;
    bool acceptConversion_ = true;
    bool unprepareStuck_ = false;
    std::int32_t latencyMs_ = 0;
    bool publishesBeats_ = false;
    std::shared_ptr<const BeatMap> publishedBeatMap_;
    std::int32_t fixedRate_ = 0;
    std::uint64_t underruns_ = 0;
    std::string failure_;
    std::vector<OpenCall> openCalls_;
    std::vector<WrittenBuffer> written_;
    std::deque<WaveHeader*> queue_;
    Stream* stream_ = nullptr;
    LEvent* doneEvent_ = nullptr;
    int resetCount_ = 0;
    bool followsTransport_ = false;
    bool transportPlays_ = false;
    std::uint32_t transportMoves_ = 0;
    std::vector<TransportRelocation> relocations_;  // not yet taken
    std::uint32_t relocationsMade_ = 0;
    std::vector<Relaid> relaid_;
    LEvent* transportMoved_ = nullptr;
    int unprepareCalls_ = 0;
};

}  // namespace tactivo

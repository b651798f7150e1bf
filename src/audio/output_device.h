#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "audio/output_levels.h"
#include "audio/sound_out_config.h"
#include "audio/sound_out_devices.h"
#include "audio/sound_source.h"
#include "audio/wave_out.h"
#include "base/event.h"
#include "base/thread.h"

namespace tactivo {

// Plays a source through a wave-out device in 64 queued buffers of 100 ms.
//
// Lifecycle: closed -> OpenDevice -> open (slots prepared, none queued) -> WriteBuffer (the
// player's feeder thread) and ReapBuffer (done-handler thread) cycle the slots ->
// CloseDevice -> closed. OpenDevice, CloseDevice, Configure and SetDeviceVolume run on the thread
// that starts and stops the player, while neither player thread runs; the UI thread may read
// PlayedPosition and CurrentLevels at any time.
class WaveOutDevice {
public:
    static constexpr int kSlotCount = 64;

    WaveOutDevice();
    ~WaveOutDevice();

    WaveOutDevice(const WaveOutDevice&) = delete;
    WaveOutDevice& operator=(const WaveOutDevice&) = delete;

    void Configure(const SoundOutConfig& config) { config_ = config; }
    const SoundOutConfig& Config() const { return config_; }
    // The configured device's own rate when it takes no other; 0 when it takes any.
    std::int32_t FixedSampleRate() const;

    // Sets the configured device's volume for a master level, on both channels.
    void SetDeviceVolume(std::int8_t level);

    // False when the device takes the format neither as is nor converted; the source is then
    // released.
    bool OpenDevice(SourceRef source, LThread* owner);
    // Reads up to `frames` (at most one buffer) from the source and queues them in the slot
    // at the write index, which must be free.
    void WriteBuffer(std::int32_t frames);
    // Waits for the slot at the done index to complete and frees it; false on a stop request
    // of the owner (or when there is none).
    bool ReapBuffer();
    void CloseDevice();
    // Returns every queued buffer (the player's feeder does this as it ends).
    void ResetOutput();

    bool IsOpen() const { return open_.load(); }
    bool IsSlotFree(int slot) const;
    int WriteIndex() const { return writeIndex_; }
    int DoneIndex() const { return doneIndex_; }
    // How long after OpenDevice the first frame is heard, as the open stream reports it.
    std::int32_t OutputLatencyMs() const { return stream_ ? stream_->OutputLatencyMs() : 0; }
    // The open stream's underruns and failure (FailureMessage), or the last stream's once closed.
    std::uint64_t Underruns() const;
    std::string Failure() const;
    // Whether the open stream tells other programs the bars and beats of the source it plays.
    bool PublishesBeats() const { return IsOpen() && publishesBeats_; }
    // The bars and beats it publishes; null when it publishes none. The opener's thread.
    std::shared_ptr<const BeatMap> PublishedBeatMap() const { return PublishesBeats() ? publishedBeatMap_ : nullptr; }
    // While the open stream follows an outside transport (see WaveOutStream::FollowTransport):
    // the event set whenever the transport moved, the relocation waiting, and whether what is
    // queued is heard now (true for a stream that follows none).
    bool FollowsTransport() const { return IsOpen() && followsTransport_; }
    const LEvent& TransportMoved() const { return transportMoved_; }
    bool TakeRelocation(TransportRelocation& relocation);
    void TrackRelaid(std::uint32_t relocation, std::int64_t layoutFrame);
    bool TransportPlays() const;
    std::uint32_t TransportMoves() const;
    // Source frames at the end of the last completed buffer.
    std::int32_t PlayedPosition() const { return playedPosition_.load(); }
    LevelRecord CurrentLevels() const;
    const SourceRef& Source() const { return source_; }
    std::int32_t BufferFrames() const { return bufferFrames_; }
    std::uint8_t OutputChannels() const { return outputChannels_; }
    const WaveFormat& Format() const { return format_; }
    const LEvent& DoneEvent() const { return doneEvent_; }

private:
    struct Slot {
        std::uint32_t sizeBytes = 0;
        WaveHeader header;
        LevelRecord levels;
        std::atomic<bool> free{true};
    };

    void ReleaseBuffers();

    LEvent doneEvent_;
    SoundOutConfig config_;
    std::atomic<bool> open_{false};
    std::vector<std::int16_t> bufferMemory_;  // kSlotCount buffers of 16-bit samples
    SourceRef source_;
    mutable std::mutex levelsMutex_;
    LevelRecord currentLevels_;
    std::vector<Sample> mixBuffer_;
    std::unique_ptr<WaveOutStream> stream_;
    bool publishesBeats_ = false;  // of stream_
    std::shared_ptr<const BeatMap> publishedBeatMap_;
    LEvent transportMoved_;
    bool followsTransport_ = false;  // of stream_
    std::int32_t bufferFrames_ = 0;
    std::uint8_t outputChannels_ = 1;
    WaveFormat format_;
    std::atomic<std::int32_t> playedPosition_{0};
    std::array<Slot, kSlotCount> slots_;
    int writeIndex_ = 0;
    int doneIndex_ = 0;
    LThread* owner_ = nullptr;
    mutable std::mutex closedMutex_;
    std::uint64_t closedUnderruns_ = 0;  // of the last stream closed
    std::string closedFailure_;
};

}  // namespace tactivo

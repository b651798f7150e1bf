#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "audio/sound_source.h"
#include "audio/wave_out.h"
#include "base/event.h"
#include "base/thread.h"

namespace tactivo {

// The stored choice of output device: "[MME] " and the device name.
inline constexpr std::u16string_view kSoundOutSettingsKey = u"Settings";
inline constexpr std::u16string_view kSoundOutDeviceValue = u"SoundOutDevice";
inline constexpr std::u16string_view kDefaultPlaybackDevice = u"Default Playback Device";
inline constexpr std::u16string_view kMmeTag = u"[MME]";
// Longest device or display name kept.
inline constexpr std::size_t kDeviceNameMaxChars = 259;

enum SoundOutKind : std::int32_t {
    kSoundOutMme = 0,  // the only kind that plays
    kSoundOutDirectSound = 1,
    kSoundOutAsio = 2,
};

struct SoundOutConfig {
    // Kind 0, the default device, empty names; refreshes the device count.
    SoundOutConfig();

    std::int32_t kind = kSoundOutMme;
    std::array<std::uint8_t, 16> deviceIdentifier{};  // read by no wave-out code
    std::u16string displayName;   // the setting's form, or empty when a named device was missing
    std::int32_t deviceNumber = 0;  // 0 = the default device; n >= 1 = wave-out device n - 1
    std::int32_t reserved0 = 0;     // read by no wave-out code
    std::int32_t reserved1 = 1;     // read by no wave-out code
    std::u16string deviceName;    // the name without its bracketed tag
};

// Reads the "SoundOutDevice" setting and builds its configuration.
SoundOutConfig ReadSoundOutConfig();
SoundOutConfig BuildSoundOutConfig(std::u16string_view name, SoundOutKind kind);

// The entries of the options page's device list, in order: "Default Playback Device", then
// every wave-out device's name in device order. Entry n is device number n.
std::vector<std::u16string> SoundOutDeviceList();

// The setting's text for a device name: "[MME] " and the name.
std::u16string SoundOutSettingText(std::u16string_view deviceName);

// The number of wave-out devices at the last refresh (each configuration refreshes it).
std::int32_t SoundOutDeviceCount();

// Wave-out volume for a master level: 1 at -48 dB and below, then 1424 a step, at most 65535.
std::uint16_t DeviceVolumeForLevel(std::int8_t level);

// The 16-bit sample of an internal one: (s + 8) >> 4, keeping the low 16 bits (no clipping).
std::int16_t InternalTo16Bit(Sample sample);

// A buffer's level in dB per channel, from its peak internal sample: 20 log10(p / 131072),
// rounded half away from zero, within -127..127 (-127 for silence).
std::int8_t LevelForPeak(std::int32_t peak);

// A channel count byte and one signed level byte per channel.
struct LevelRecord {
    std::uint8_t channels = 0;
    std::array<std::int8_t, 255> levels{};
};

// The wave format the device opens for a rate and channel count.
WaveFormat OutputWaveFormat(std::int32_t sampleRate, std::uint8_t channels);
// The extensible channel mask for a channel count of 3 or more.
std::uint32_t ChannelMaskFor(std::uint8_t channels);
// Frames per buffer: a tenth of a second, within 20..8192.
std::int32_t BufferFramesFor(std::int32_t sampleRate);

// Plays a source through a wave-out device in 64 queued buffers of 100 ms.
//
// Lifecycle: closed -> OpenDevice -> open (slots prepared, none queued) -> WriteBuffer (feeder
// thread, under the player's lock) and ReapBuffer (done-handler thread) cycle the slots ->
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
    std::int32_t bufferFrames_ = 0;
    std::uint8_t outputChannels_ = 1;
    WaveFormat format_;
    std::atomic<std::int32_t> playedPosition_{0};
    std::array<Slot, kSlotCount> slots_;
    int writeIndex_ = 0;
    int doneIndex_ = 0;
    LThread* owner_ = nullptr;
};

}  // namespace tactivo

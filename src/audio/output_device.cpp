#include "audio/output_device.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <new>
#include <thread>

#include "base/ascii_case.h"
#include "base/text_encoding.h"
#include "base/text_limits.h"
#include "settings/settings_store.h"

namespace tactivo {

namespace {

constexpr std::u16string_view kDirectSoundTag = u"[DirectSound]";
constexpr std::u16string_view kAsioTag = u"[ASIO]";
constexpr std::u16string_view kMmePrefix = u"[MME] ";

// Master levels at or below this give the lowest volume that is not mute.
constexpr int kVolumeFloorLevel = -48;
constexpr std::int32_t kVolumeStep = 1424;
constexpr std::int32_t kFullChannelVolume = 65535;

constexpr std::int32_t kMinBufferFrames = 20;
constexpr std::int32_t kMaxBufferFrames = 8192;
constexpr std::int32_t kBuffersPerSecond = 10;

// The level meter's reference: an internal sample of 131072 reads as 0 dB.
constexpr double kLevelReference = 131072.0;
constexpr int kLevelFloor = -127;
constexpr int kLevelCeiling = 127;

// CloseDevice waits this long in all for buffers the platform still holds.
constexpr int kUnprepareBudgetMs = 1000;
constexpr int kUnprepareRetryMs = 50;
constexpr std::int32_t kReapWaitMs = 1000;

std::atomic<std::int32_t> g_deviceCount{0};

std::int32_t RefreshDeviceCount() {
    const std::int32_t count = CurrentWaveOutLayer().RefreshDevices();
    g_deviceCount.store(count);
    return count;
}

bool IsSpaceOrControl(char16_t c) { return c <= 32; }

std::u16string NameOfSetting(std::u16string_view value) {
    if (value.empty() || value.front() != u'[') return std::u16string(value);
    const std::size_t close = value.find(u']');
    if (close == std::u16string_view::npos) return std::u16string(value);
    std::u16string_view rest = value.substr(close + 1);
    while (!rest.empty() && IsSpaceOrControl(rest.front())) rest.remove_prefix(1);
    return std::u16string(rest);
}

SoundOutKind KindOfSetting(std::u16string_view value) {
    std::size_t length = 0;
    while (length < value.size() && length < kMaxTextChars && !IsSpaceOrControl(value[length])) {
        ++length;
    }
    const std::u16string_view word = value.substr(0, length);
    if (EqualsIgnoringAsciiCase(word, kDirectSoundTag)) return kSoundOutDirectSound;
    if (EqualsIgnoringAsciiCase(word, kAsioTag)) return kSoundOutAsio;
    return kSoundOutMme;  // "[MME]" and anything unknown
}

std::u16string Limited(std::u16string_view text) {
    return std::u16string(CutUtf16(text, kMaxTextChars));
}

}  // namespace

SoundOutConfig::SoundOutConfig() { RefreshDeviceCount(); }

SoundOutConfig ReadSoundOutConfig() {
    return SoundOutConfigForText(ReadSetting(kSoundOutDeviceSetting));
}

SoundOutConfig SoundOutConfigForText(std::u16string_view text) {
    return BuildSoundOutConfig(NameOfSetting(text), KindOfSetting(text));
}

SoundOutConfig BuildSoundOutConfig(std::u16string_view name, SoundOutKind kind) {
    SoundOutConfig config;
    const std::int32_t count = RefreshDeviceCount();
    config.kind = kind;
    config.deviceName = Limited(name);
    if (kind != kSoundOutMme) {
        // Named by the setting only: a number that no device answers to, so opening fails.
        config.deviceNumber = count + 1;
        return config;
    }
    if (name.empty() || name == kDefaultPlaybackDevice) {
        config.deviceName = kDefaultPlaybackDevice;
        config.displayName = SoundOutSettingText(kDefaultPlaybackDevice);
        return config;
    }
    WaveOutLayer& layer = CurrentWaveOutLayer();
    for (std::int32_t device = 0; device < count; ++device) {
        const std::u16string product = Utf16FromUtf8(layer.DeviceName(device));
        if (!product.empty() && product == config.deviceName) {
            config.deviceNumber = device + 1;
            config.displayName = SoundOutSettingText(config.deviceName);
            return config;
        }
    }
    return config;  // no longer present: the default device, and no display name
}

std::vector<std::u16string> SoundOutDeviceList() {
    const std::int32_t count = RefreshDeviceCount();
    WaveOutLayer& layer = CurrentWaveOutLayer();
    std::vector<std::u16string> entries{std::u16string(kDefaultPlaybackDevice)};
    for (std::int32_t device = 0; device < count; ++device) {
        entries.push_back(Limited(Utf16FromUtf8(layer.DeviceName(device))));
    }
    return entries;
}

std::u16string SoundOutSettingText(std::u16string_view deviceName) {
    return Limited(std::u16string(kMmePrefix) + std::u16string(deviceName));
}

std::int32_t SoundOutDeviceCount() { return g_deviceCount.load(); }

std::uint16_t DeviceVolumeForLevel(std::int8_t level) {
    if (level <= kVolumeFloorLevel) return 1;
    return static_cast<std::uint16_t>(
        std::min((level - kVolumeFloorLevel) * kVolumeStep, kFullChannelVolume));
}

std::int16_t InternalTo16Bit(Sample sample) {
    // Unsigned addition wraps instead of overflowing; the shift is arithmetic.
    const auto rounded = static_cast<std::int32_t>(static_cast<std::uint32_t>(sample) + 8u);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(rounded >> 4));
}

std::int8_t LevelForPeak(std::int32_t peak) {
    if (peak <= 0) return static_cast<std::int8_t>(kLevelFloor);
    const long level = std::lround(20.0 * std::log10(peak / kLevelReference));
    return static_cast<std::int8_t>(std::clamp<long>(level, kLevelFloor, kLevelCeiling));
}

std::uint32_t ChannelMaskFor(std::uint8_t channels) {
    switch (channels) {
        case 0: case 1: case 2: return 0;
        case 3: return 0x103;
        case 4: return 0x107;
        case 5: return 0x10F;
        case 6: return 0x60F;
        case 7: return 0x70F;
        case 8: return 0x63F;
        default: return 0x80000000u;
    }
}

WaveFormat OutputWaveFormat(std::int32_t sampleRate, std::uint8_t channels) {
    if (channels == 0) channels = 1;
    WaveFormat format;
    format.formatCode = channels <= 2 ? kWaveFormatPcm : kWaveFormatExtensible;
    format.channels = channels;
    format.sampleRate = static_cast<std::uint32_t>(sampleRate);
    format.bitsPerSample = 16;
    format.blockAlign = static_cast<std::uint16_t>(channels * 2);
    format.avgBytesPerSecond = format.blockAlign * format.sampleRate;
    if (channels > 2) {
        format.validBitsPerSample = 16;
        format.channelMask = ChannelMaskFor(channels);
        format.subFormat = kWaveFormatPcm;
    }
    return format;
}

std::int32_t BufferFramesFor(std::int32_t sampleRate) {
    return std::clamp(sampleRate / kBuffersPerSecond, kMinBufferFrames, kMaxBufferFrames);
}

WaveOutDevice::WaveOutDevice() = default;

WaveOutDevice::~WaveOutDevice() { CloseDevice(); }

void WaveOutDevice::SetDeviceVolume(std::int8_t level) {
    const std::uint32_t volume = DeviceVolumeForLevel(level);
    // Device number 0 is the default device, kWaveMapper.
    CurrentWaveOutLayer().SetVolume(config_.deviceNumber - 1, volume | (volume << 16));
}

bool WaveOutDevice::OpenDevice(SourceRef source, LThread* owner) {
    if (IsOpen()) CloseDevice();
    owner_ = owner;
    source_ = std::move(source);
    outputChannels_ = std::max<std::uint8_t>(source_->Channels(), 1);
    format_ = OutputWaveFormat(source_->SampleRate(), outputChannels_);

    WaveOutLayer& layer = CurrentWaveOutLayer();
    const std::int32_t device = config_.deviceNumber - 1;
    doneEvent_.Reset();
    if (layer.Open(device, format_, doneEvent_, WaveOpenMode::kAsIs, stream_) != kWaveOk &&
        layer.Open(device, format_, doneEvent_, WaveOpenMode::kAllowConversion, stream_) != kWaveOk) {
        source_.Reset();
        return false;
    }

    bufferFrames_ = BufferFramesFor(source_->SampleRate());
    const std::size_t samplesPerBuffer = static_cast<std::size_t>(bufferFrames_) * outputChannels_;
    try {
        mixBuffer_.assign(samplesPerBuffer, 0);
        bufferMemory_.assign(samplesPerBuffer * kSlotCount, 0);
    } catch (const std::bad_alloc&) {
        ReleaseBuffers();
        stream_.reset();
        source_.Reset();
        return false;
    }
    const auto bytesPerBuffer = static_cast<std::uint32_t>(samplesPerBuffer * sizeof(std::int16_t));
    for (int i = 0; i < kSlotCount; ++i) {
        Slot& slot = slots_[static_cast<std::size_t>(i)];
        slot.sizeBytes = bytesPerBuffer;
        slot.header.data = reinterpret_cast<std::uint8_t*>(bufferMemory_.data() + i * samplesPerBuffer);
        slot.header.bufferLength = bytesPerBuffer;
        slot.header.user = 0;
        slot.header.flags.store(0);
        slot.header.loops = 0;
        slot.levels = LevelRecord{};
        slot.free.store(true);
        stream_->Prepare(slot.header);
    }
    writeIndex_ = 0;
    doneIndex_ = 0;
    playedPosition_.store(source_->GetPosition());
    open_.store(true);
    return true;
}

void WaveOutDevice::WriteBuffer(std::int32_t frames) {
    Slot& slot = slots_[static_cast<std::size_t>(writeIndex_)];
    // A busy slot still belongs to the platform; overwriting it would corrupt what plays.
    if (!IsOpen() || frames <= 0 || !slot.free.load()) return;
    const std::int32_t n = std::min(frames, bufferFrames_);
    const std::size_t channels = outputChannels_;
    const std::size_t samples = static_cast<std::size_t>(n) * channels;
    source_->Read(mixBuffer_.data(), n);

    auto* out = reinterpret_cast<std::int16_t*>(slot.header.data);
    for (std::size_t i = 0; i < samples; ++i) out[i] = InternalTo16Bit(mixBuffer_[i]);

    slot.levels.channels = outputChannels_;
    for (std::size_t c = 0; c < channels; ++c) {
        std::int64_t peak = 0;
        for (std::size_t i = c; i < samples; i += channels) {
            peak = std::max<std::int64_t>(peak, std::llabs(mixBuffer_[i]));
        }
        slot.levels.levels[c] = LevelForPeak(static_cast<std::int32_t>(std::min<std::int64_t>(peak, INT32_MAX)));
    }

    slot.header.bufferLength = static_cast<std::uint32_t>(samples * sizeof(std::int16_t));
    slot.header.user = source_->GetPosition();
    slot.header.flags.fetch_and(~(kHeaderDone | kHeaderBeginLoop | kHeaderEndLoop));
    stream_->Prepare(slot.header);
    slot.free.store(false);
    if (stream_->Write(slot.header) != kWaveOk) {
        // Not queued, so it would never complete: keep the slot for the next buffer.
        slot.free.store(true);
        return;
    }
    writeIndex_ = (writeIndex_ + 1) % kSlotCount;
}

bool WaveOutDevice::ReapBuffer() {
    if (owner_ == nullptr) return false;
    Slot& slot = slots_[static_cast<std::size_t>(doneIndex_)];
    while (!owner_->IsStopRequested()) {
        // Reset before the test, so a completion between the two still wakes the wait.
        doneEvent_.Reset();
        if ((slot.header.flags.load() & kHeaderDone) != 0) {
            playedPosition_.store(slot.header.user);
            {
                std::lock_guard lock(levelsMutex_);
                currentLevels_ = slot.levels;
            }
            slot.header.flags.fetch_and(~(kHeaderDone | kHeaderBeginLoop | kHeaderEndLoop));
            slot.free.store(true);
            doneIndex_ = (doneIndex_ + 1) % kSlotCount;
            return true;
        }
        owner_->WaitForEvent(doneEvent_, kReapWaitMs);
    }
    return false;
}

void WaveOutDevice::CloseDevice() {
    if (!IsOpen()) return;
    open_.store(false);
    stream_->Reset();
    source_.Reset();
    int budgetMs = kUnprepareBudgetMs;
    for (Slot& slot : slots_) {
        slot.header.bufferLength = slot.sizeBytes;
        while (stream_->Unprepare(slot.header) == kWaveStillPlaying && budgetMs > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kUnprepareRetryMs));
            budgetMs -= kUnprepareRetryMs;
        }
        slot.free.store(true);
    }
    stream_.reset();
    ReleaseBuffers();
    playedPosition_.store(0);
}

void WaveOutDevice::ResetOutput() {
    if (stream_) stream_->Reset();
}

void WaveOutDevice::ReleaseBuffers() {
    for (Slot& slot : slots_) slot.header.data = nullptr;
    std::vector<std::int16_t>().swap(bufferMemory_);
    std::vector<Sample>().swap(mixBuffer_);
}

bool WaveOutDevice::IsSlotFree(int slot) const {
    const int index = ((slot % kSlotCount) + kSlotCount) % kSlotCount;
    return slots_[static_cast<std::size_t>(index)].free.load();
}

LevelRecord WaveOutDevice::CurrentLevels() const {
    std::lock_guard lock(levelsMutex_);
    return currentLevels_;
}

}  // namespace tactivo

/*
 * Carries a source's sound to a wave-out stream through a ring of reused buffers. WriteBuffer
 * converts the source's next frames into the slot at writeIndex_ and queues it; ReapBuffer waits
 * for the slot at doneIndex_, publishes its position and levels, and frees it for writing again.
 * The two threads meet in each slot's free flag and the header's done flag, so the order in which
 * these change matters. CloseDevice takes the stream down before it releases the memory the stream
 * plays from.
 */
#include "audio/output_device.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <new>
#include <thread>

#include "audio/output_format.h"

namespace tactivo {

namespace {

// CloseDevice waits this long in all for buffers the platform still holds.
constexpr int kUnprepareBudgetMs = 1000;
constexpr int kUnprepareRetryMs = 50;
constexpr std::int32_t kReapWaitMs = 1000;

}  // namespace

WaveOutDevice::WaveOutDevice() = default;

WaveOutDevice::~WaveOutDevice() { CloseDevice(); }

// The level becomes a 16-bit volume, repeated in the upper half for the second channel: level -12
// gives 36 * 1424 = 51264, sent as 0xC840C840.
void WaveOutDevice::SetDeviceVolume(std::int8_t level) {
    const std::uint32_t volume = DeviceVolumeForLevel(level);
    // Device number 0 is the default device, kWaveMapper.
    CurrentWaveOutLayer().SetVolume(config_.deviceNumber - 1, volume | (volume << 16));
}

std::int32_t WaveOutDevice::FixedSampleRate() const {
    return CurrentWaveOutLayer().FixedSampleRate(config_.deviceNumber - 1);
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
    publishedBeatMap_.reset();
    publishesBeats_ = stream_->PublishBeatMap([this] {
        publishedBeatMap_ = source_->PlayingBeatMap();
        return publishedBeatMap_;
    });

    transportMoved_.Reset();
    followsTransport_ = stream_->FollowTransport(transportMoved_);

    // At 44100 Hz stereo a buffer is 4410 frames, so 8820 samples or 17640 bytes, and the 64 slots
    // share one block of 1128960 bytes. The slot headers point into that block, so it must not be
    // resized while the stream lives.
    bufferFrames_ = BufferFramesFor(source_->SampleRate());
    const std::size_t samplesPerBuffer = static_cast<std::size_t>(bufferFrames_) * outputChannels_;
    try {
        mixBuffer_.assign(samplesPerBuffer, 0);
        bufferMemory_.assign(samplesPerBuffer * kSlotCount, 0);
    } catch (const std::bad_alloc&) {
        // open_ is still false here, so CloseDevice would return at once; the stream opened above
        // has to be dropped by hand.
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
        slot.levels = LevelRecord{};
        slot.free.store(true);
        stream_->Prepare(slot.header);
    }
    writeIndex_ = 0;
    doneIndex_ = 0;
    {
        std::lock_guard lock(closedMutex_);
        closedUnderruns_ = 0;
        closedFailure_.clear();
    }
    playedPosition_.store(source_->GetPosition());
    source_->SetTrackMarks(stream_->TrackMarks());
    // Set last, so a thread that sees the device open finds its stream, slots and counters ready.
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
    // The conversion wraps instead of clipping: 524279 becomes 32767, but 524280 becomes -32768.
    // PlaybackChain puts a limiter before sources whose peak is too high.
    InternalTo16Bit(mixBuffer_.data(), out, samples);

    slot.levels.channels = outputChannels_;
    // Levels are measured now but kept in the slot, so the meter shows them once the buffer has
    // played. The peak is 64-bit because the magnitude of -2^31 does not fit 32 bits.
    for (std::size_t c = 0; c < channels; ++c) {
        std::int64_t peak = 0;
        for (std::size_t i = c; i < samples; i += channels) {
            peak = std::max<std::int64_t>(peak, std::llabs(mixBuffer_[i]));
        }
        slot.levels.levels[c] = LevelForPeak(static_cast<std::int32_t>(std::min<std::int64_t>(peak, INT32_MAX)));
    }

    slot.header.bufferLength = static_cast<std::uint32_t>(samples * sizeof(std::int16_t));
    // Reading has moved the source on, so this is the position at the buffer's end, which
    // ReapBuffer later publishes as played.
    slot.header.user = source_->GetPosition();
    slot.header.flags.fetch_and(~kHeaderDone);
    stream_->Prepare(slot.header);
    // Marked busy before Write: the buffer may complete and be freed by the other thread before
    // Write returns, and a later store would leave the free slot marked busy.
    slot.free.store(false);
    if (stream_->Write(slot.header) != kWaveOk) {
        // Not queued, so it would never complete: keep the slot for the next buffer.
        slot.free.store(true);
        return;
    }
    writeIndex_ = (writeIndex_ + 1) % kSlotCount;
}

// Takes slots in the order they were written. With nothing queued it goes on waiting until the
// owner is asked to stop; the bounded wait lets it test for that again.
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
            // The done flag is cleared before the slot is freed: once free is true the feeder may
            // queue the slot again, and clearing the flag then could wipe out the new buffer's
            // completion.
            slot.header.flags.fetch_and(~kHeaderDone);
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
    {
        // Saved before open_ turns false, so Underruns and Failure find this stream's values as
        // soon as they see it closed.
        std::lock_guard lock(closedMutex_);
        closedUnderruns_ = stream_->UnderrunCount();
        closedFailure_ = stream_->FailureMessage();
    }
    open_.store(false);
    source_->SetTrackMarks(nullptr);  // the ring goes with the stream
    stream_->Reset();
    source_.Reset();
    // One budget covers all slots: at most 20 sleeps of 50 ms in total, after which each remaining
    // slot gets a single try.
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

std::uint64_t WaveOutDevice::Underruns() const {
    if (IsOpen() && stream_) return stream_->UnderrunCount();
    std::lock_guard lock(closedMutex_);
    return closedUnderruns_;
}

std::string WaveOutDevice::Failure() const {
    if (IsOpen() && stream_) return stream_->FailureMessage();
    std::lock_guard lock(closedMutex_);
    return closedFailure_;
}

bool WaveOutDevice::TakeRelocation(TransportRelocation& relocation) {
    // Reset first: news that comes while this one is taken sets it again.
    transportMoved_.Reset();
    return FollowsTransport() && stream_->TakeRelocation(relocation);
}

void WaveOutDevice::TrackRelaid(std::uint32_t relocation, std::int64_t layoutFrame) {
    if (FollowsTransport()) stream_->TrackRelaid(relocation, layoutFrame);
}

bool WaveOutDevice::TransportPlays() const { return !FollowsTransport() || stream_->TransportPlays(); }

std::uint32_t WaveOutDevice::TransportMoves() const { return FollowsTransport() ? stream_->TransportMoves() : 0; }

void WaveOutDevice::ResetOutput() {
    if (stream_) stream_->Reset();
}

void WaveOutDevice::ReleaseBuffers() {
    for (Slot& slot : slots_) slot.header.data = nullptr;
    std::vector<std::int16_t>().swap(bufferMemory_);
    std::vector<Sample>().swap(mixBuffer_);
}

// Takes indexes outside the ring too: -1 means slot 63 and 64 means slot 0.
bool WaveOutDevice::IsSlotFree(int slot) const {
    const int index = ((slot % kSlotCount) + kSlotCount) % kSlotCount;
    return slots_[static_cast<std::size_t>(index)].free.load();
}

LevelRecord WaveOutDevice::CurrentLevels() const {
    std::lock_guard lock(levelsMutex_);
    return currentLevels_;
}

}  // namespace tactivo

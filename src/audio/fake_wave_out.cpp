/*
 * Keeps wave output in memory: a write copies the samples with the device's gain applied and
 * queues the caller's header, which then waits for Complete or a reset to mark it done. The nested
 * stream is a thin handle onto the layer, where queue, counters, volumes and transport state live,
 * so a test can still inspect them after the stream has closed. One mutex guards this state, and
 * the public calls take it themselves. Open comes before writing, one stream at a time, and the
 * layer has to outlive the stream it hands out.
 */
#include "audio/fake_wave_out.h"

namespace tactivo {

class FakeWaveOutLayer::Stream : public WaveOutStream {
public:
    // Keeps a reference to the layer and registers nothing itself; Open records the stream and its
    // done event.
    Stream(FakeWaveOutLayer& layer, std::int32_t device, unsigned channels)
        : layer_(layer), device_(device), channels_(channels) {}

    // Reset runs first, while the done event is still registered, so waiting buffers are handed
    // back and their owner is woken. It also has to run before the lock is taken, because it locks
    // the same non-recursive mutex. Clearing the pointers afterwards keeps later Complete and
    // MoveTransport calls from touching events of a closed stream.
    ~Stream() override {
        Reset();
        std::lock_guard lock(layer_.mutex_);
        layer_.stream_ = nullptr;
        layer_.doneEvent_ = nullptr;
        layer_.transportMoved_ = nullptr;
    }

    // Counts refused calls too. The lock covers only the counter and the flag and is released
    // before the base class does the real work.
    WaveOutResult Unprepare(WaveHeader& header) override {
        {
            std::lock_guard lock(layer_.mutex_);
            ++layer_.unprepareCalls_;
            if (layer_.unprepareStuck_) return kWaveStillPlaying;
        }
        return WaveOutStream::Unprepare(header);
    }

    std::int32_t OutputLatencyMs() const override {
        std::lock_guard lock(layer_.mutex_);
        return layer_.latencyMs_;
    }

    std::uint64_t UnderrunCount() const override {
        std::lock_guard lock(layer_.mutex_);
        return layer_.underruns_;
    }

    std::string FailureMessage() const override {
        std::lock_guard lock(layer_.mutex_);
        return layer_.failure_;
    }

    // The callback runs only when publishing is on, and it runs under the lock, so it must not
    // call back into this layer. A refusal also clears the map published earlier, and a null map
    // from the callback counts as not published.
    bool PublishBeatMap(const std::function<std::shared_ptr<const BeatMap>()>& map) override {
        std::lock_guard lock(layer_.mutex_);
        layer_.publishedBeatMap_ = layer_.publishesBeats_ ? map() : nullptr;
        return layer_.publishedBeatMap_ != nullptr;
    }
    // Keeps the address of the event, which therefore has to stay alive until the stream is
    // destroyed. A refusal registers nothing.
    bool FollowTransport(LEvent& moved) override {
        std::lock_guard lock(layer_.mutex_);
        if (!layer_.followsTransport_) return false;
        layer_.transportMoved_ = &moved;
        return true;
    }
    // With moves 1, 2 and 3 waiting, this gives 3 and empties the list, so the next call returns
    // false and leaves its argument alone.
    bool TakeRelocation(TransportRelocation& relocation) override {
        std::lock_guard lock(layer_.mutex_);
        if (layer_.relocations_.empty()) return false;
        relocation = layer_.relocations_.back();  // the newest; older ones are passed over
        layer_.relocations_.clear();
        return true;
    }
    void TrackRelaid(std::uint32_t relocation, std::int64_t layoutFrame) override {
        std::lock_guard lock(layer_.mutex_);
        layer_.relaid_.push_back({relocation, layoutFrame});
    }
    bool TransportPlays() const override {
        std::lock_guard lock(layer_.mutex_);
        return layer_.transportPlays_;
    }
    std::uint32_t TransportMoves() const override {
        std::lock_guard lock(layer_.mutex_);
        return layer_.transportMoves_;
    }

    // An unprepared header is refused before anything is recorded. The header itself is queued by
    // address, not copied, so it must stay valid until it is marked done.
    WaveOutResult Write(WaveHeader& header) override {
        if ((header.flags.load() & kHeaderPrepared) == 0) return kWaveUnprepared;
        std::lock_guard lock(layer_.mutex_);
        WrittenBuffer written;
        const auto* samples = reinterpret_cast<const std::int16_t*>(header.data);
        // bufferLength is in bytes: 8 bytes become 4 samples, or 2 stereo frames.
        written.samples.assign(samples, samples + header.bufferLength / sizeof(std::int16_t));
        // The gain changes only the recorded copy, and it is the volume at the time of the write:
        // a later SetVolume does not alter buffers already written.
        ApplyWaveVolume(written.samples.data(), written.samples.size() / channels_, channels_,
                        layer_.VolumeSlot(device_));
        written.user = header.user;
        layer_.written_.push_back(std::move(written));
        MarkHeaderQueued(header);
        layer_.queue_.push_back(&header);
        return kWaveOk;
    }

    // Hands back all queued buffers in queue order and signals once for the lot, even when the
    // queue was empty. The count includes the call made by the destructor.
    WaveOutResult Reset() override {
        LEvent* done = nullptr;
        {
            std::lock_guard lock(layer_.mutex_);
            ++layer_.resetCount_;
            for (WaveHeader* header : layer_.queue_) MarkHeaderDone(*header);
            layer_.queue_.clear();
            done = layer_.doneEvent_;
        }
        // Set after the flags are marked and the lock is released, so a woken thread finds its
        // headers done and can enter the layer at once.
        if (done != nullptr) done->Set();
        return kWaveOk;
    }

private:
    FakeWaveOutLayer& layer_;
    const std::int32_t device_;
    const unsigned channels_;
};

// names_ copies the list before pendingNames_ takes it over, and volumes_ is sized from names_, so
// this relies on the members' declaration order. One name gives two volume slots.
FakeWaveOutLayer::FakeWaveOutLayer(std::vector<std::string> deviceNames)
    : names_(deviceNames), pendingNames_(std::move(deviceNames)), volumes_(names_.size() + 1, kFullWaveVolume) {}

FakeWaveOutLayer::~FakeWaveOutLayer() = default;

// Device -1 is slot 0 and device 0 is slot 1. Callers already hold mutex_; locking it here would
// deadlock.
std::uint32_t& FakeWaveOutLayer::VolumeSlot(std::int32_t device) {
    return volumes_[static_cast<std::size_t>(device + 1)];
}

// The default device counts as present even when the list of names is empty.
bool FakeWaveOutLayer::IsDevice(std::int32_t device) const {
    return device >= kWaveMapper && device < static_cast<std::int32_t>(names_.size());
}

// The pending list is copied, not moved, so a further refresh gives the same devices again.
// Volumes stay with their index, not with the name: slots that remain keep their value, and added
// ones start at full volume.
std::int32_t FakeWaveOutLayer::RefreshDevices() {
    std::lock_guard lock(mutex_);
    names_ = pendingNames_;
    volumes_.resize(names_.size() + 1, kFullWaveVolume);
    return static_cast<std::int32_t>(names_.size());
}

std::int32_t FakeWaveOutLayer::DeviceCount() {
    std::lock_guard lock(mutex_);
    return static_cast<std::int32_t>(names_.size());
}

std::string FakeWaveOutLayer::DeviceName(std::int32_t device) {
    std::lock_guard lock(mutex_);
    // The default device passes IsDevice but has no name, hence the separate test for negative
    // numbers.
    if (device < 0 || !IsDevice(device)) return {};
    return names_[static_cast<std::size_t>(device)];
}

WaveOutResult FakeWaveOutLayer::Open(std::int32_t device, const WaveFormat& format,
                                     LEvent& doneEvent, WaveOpenMode mode,
                                     std::unique_ptr<WaveOutStream>& stream) {
    std::lock_guard lock(mutex_);
    // Recorded before any check, so refused attempts show up in OpenCalls as well. On every
    // refusal the caller's stream pointer is left as it was.
    openCalls_.push_back({device, format, mode});
    if (!IsDevice(device)) return kWaveBadDevice;
    if (stream_ != nullptr) return kWaveError;  // one open stream at a time
    const bool accepted = mode == WaveOpenMode::kAsIs ? acceptAsIs_ : acceptConversion_;
    if (!accepted || !IsPlayable16BitFormat(format)) return kWaveBadFormat;
    // A fixed rate applies in both open modes: with 48000 set, 44100 is refused even when
    // conversion is accepted.
    if (fixedRate_ != 0 && format.sampleRate != static_cast<std::uint32_t>(fixedRate_)) return kWaveBadFormat;
    auto opened = std::make_unique<Stream>(*this, device, format.channels);
    // A plain pointer that owns nothing; it serves only to tell whether a stream is open, and the
    // stream's destructor clears it.
    stream_ = opened.get();
    doneEvent_ = &doneEvent;
    stream = std::move(opened);
    return kWaveOk;
}

std::int32_t FakeWaveOutLayer::FixedSampleRate(std::int32_t device) {
    std::lock_guard lock(mutex_);
    return IsDevice(device) ? fixedRate_ : 0;
}

void FakeWaveOutLayer::SetFollowsTransport(bool follows) {
    std::lock_guard lock(mutex_);
    followsTransport_ = follows;
}

// Numbers relocations from 1 and stops the transport, so SetTransportPlays has to follow before it
// plays again. The event is set under the lock, so the stream cannot unregister it in between, and
// the new state is complete before a woken thread can read it.
void FakeWaveOutLayer::MoveTransport(const TransportPoint& point) {
    std::lock_guard lock(mutex_);
    relocations_.push_back({++relocationsMade_, point});
    transportPlays_ = false;
    ++transportMoves_;
    if (transportMoved_ != nullptr) transportMoved_->Set();
}

// Counts as a transport move and signals even when the state does not change.
void FakeWaveOutLayer::SetTransportPlays(bool plays) {
    std::lock_guard lock(mutex_);
    transportPlays_ = plays;
    ++transportMoves_;
    if (transportMoved_ != nullptr) transportMoved_->Set();
}

std::vector<FakeWaveOutLayer::Relaid> FakeWaveOutLayer::RelaidTracks() const {
    std::lock_guard lock(mutex_);
    return relaid_;
}

void FakeWaveOutLayer::SetUnderruns(std::uint64_t count) {
    std::lock_guard lock(mutex_);
    underruns_ = count;
}

void FakeWaveOutLayer::SetFailure(std::string message) {
    std::lock_guard lock(mutex_);
    failure_ = std::move(message);
}

void FakeWaveOutLayer::SetFixedSampleRate(std::int32_t rate) {
    std::lock_guard lock(mutex_);
    fixedRate_ = rate;
}

WaveOutResult FakeWaveOutLayer::SetVolume(std::int32_t device, std::uint32_t volume) {
    std::lock_guard lock(mutex_);
    if (!IsDevice(device)) return kWaveBadDevice;
    VolumeSlot(device) = volume;
    return kWaveOk;
}

WaveOutResult FakeWaveOutLayer::GetVolume(std::int32_t device, std::uint32_t& volume) {
    std::lock_guard lock(mutex_);
    if (!IsDevice(device)) return kWaveBadDevice;
    volume = VolumeSlot(device);
    return kWaveOk;
}

void FakeWaveOutLayer::SetAcceptedModes(bool asIs, bool allowConversion) {
    std::lock_guard lock(mutex_);
    acceptAsIs_ = asIs;
    acceptConversion_ = allowConversion;
}

// Takes effect only at the next RefreshDevices; until then names and volumes stay as they are.
void FakeWaveOutLayer::SetDeviceNames(std::vector<std::string> names) {
    std::lock_guard lock(mutex_);
    pendingNames_ = std::move(names);
}

void FakeWaveOutLayer::SetUnprepareStuck(bool stuck) {
    std::lock_guard lock(mutex_);
    unprepareStuck_ = stuck;
}

void FakeWaveOutLayer::SetPublishesBeats(bool publishes) {
    std::lock_guard lock(mutex_);
    publishesBeats_ = publishes;
}

std::shared_ptr<const BeatMap> FakeWaveOutLayer::PublishedBeatMap() const {
    std::lock_guard lock(mutex_);
    return publishedBeatMap_;
}

void FakeWaveOutLayer::SetOutputLatencyMs(std::int32_t latencyMs) {
    std::lock_guard lock(mutex_);
    latencyMs_ = latencyMs;
}

// Asking for 3 with 2 queued completes both and returns 2. The event is set once for the whole
// batch, after the flags and outside the lock; when nothing was completed it is not set.
int FakeWaveOutLayer::Complete(int count) {
    int completed = 0;
    LEvent* done = nullptr;
    {
        std::lock_guard lock(mutex_);
        while (completed < count && !queue_.empty()) {
            MarkHeaderDone(*queue_.front());
            queue_.pop_front();
            ++completed;
        }
        done = doneEvent_;
    }
    if (completed > 0 && done != nullptr) done->Set();
    return completed;
}

// QueuedCount and Complete each take the lock in turn, as it cannot be held across both.
int FakeWaveOutLayer::CompleteAll() { return Complete(static_cast<int>(QueuedCount())); }

bool FakeWaveOutLayer::IsOpen() const {
    std::lock_guard lock(mutex_);
    return stream_ != nullptr;
}

int FakeWaveOutLayer::QueuedCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(queue_.size());
}

int FakeWaveOutLayer::ResetCount() const {
    std::lock_guard lock(mutex_);
    return resetCount_;
}

int FakeWaveOutLayer::UnprepareCalls() const {
    std::lock_guard lock(mutex_);
    return unprepareCalls_;
}

std::vector<FakeWaveOutLayer::OpenCall> FakeWaveOutLayer::OpenCalls() const {
    std::lock_guard lock(mutex_);
    return openCalls_;
}

// Returns a copy, in the order of writing. The record is not cleared when a stream closes, so it
// spans all streams opened on this layer.
std::vector<FakeWaveOutLayer::WrittenBuffer> FakeWaveOutLayer::Written() const {
    std::lock_guard lock(mutex_);
    return written_;
}

}  // namespace tactivo

/*
 * Holds the parts that wave-out back ends share: volume scaling, the format check, header flag
 * changes, and defaults for streams without optional abilities. It also picks the current layer,
 * which is the system's unless a scoped override is in place. The stream defaults describe a plain
 * device that follows no transport, publishes no beats and reports no latency or failure.
 */
#include "audio/wave_out.h"

#include "audio/system_wave_out.h"

namespace tactivo {

namespace {

constexpr std::uint32_t kFullChannelVolume = 0xFFFF;

// The division truncates toward zero, so positive and negative samples shrink alike: 1000 at
// volume 32768 gives 500, and -1000 gives -500.
std::int16_t Scaled(std::int16_t sample, std::uint32_t channelVolume) {
    // 32767 * 65535 still fits in 32 bits.
    return static_cast<std::int16_t>(static_cast<std::int32_t>(sample) *
                                     static_cast<std::int32_t>(channelVolume) /
                                     static_cast<std::int32_t>(kFullChannelVolume));
}

// Not atomic on purpose: only ScopedWaveOutLayer swaps it, on the thread that owns the player
// and before that thread opens a device (or after it closed it); every reader runs on that same
// thread too (configuring, opening, listing, setting the volume), and an open stream keeps the
// layer it was opened on.
WaveOutLayer* g_layerOverride = nullptr;

}  // namespace

void ApplyWaveVolume(std::int16_t* samples, std::size_t frames, unsigned channels,
                     std::uint32_t volume) {
    if (volume == kFullWaveVolume || channels == 0) return;
    const std::uint32_t left = volume & kFullChannelVolume;
    const std::uint32_t right = volume >> 16;
    // For 0x8000FFFF, left is 65535, right is 32768 and the further channels get 49151. Mono uses
    // the left half only.
    const std::uint32_t others = (left + right) / 2;
    for (std::size_t frame = 0; frame < frames; ++frame) {
        std::int16_t* f = samples + frame * channels;
        f[0] = Scaled(f[0], left);
        if (channels > 1) f[1] = Scaled(f[1], right);
        for (unsigned c = 2; c < channels; ++c) f[c] = Scaled(f[c], others);
    }
}

bool IsPlayable16BitFormat(const WaveFormat& format) {
    const bool pcm = format.formatCode == kWaveFormatPcm ||
                     (format.formatCode == kWaveFormatExtensible &&
                      format.subFormat == kWaveFormatPcm);
    // Frames must be tightly packed: stereo needs a blockAlign of exactly 4.
    return pcm && format.bitsPerSample == 16 && format.channels >= 1 &&
           format.sampleRate > 0 && format.blockAlign == format.channels * 2;
}

// Done is cleared before the queue flag is set, so a header going back into the queue does not
// show both at once. The prepared flag is untouched, which lets a header be written again without
// another Prepare.
void MarkHeaderQueued(WaveHeader& header) {
    header.flags.fetch_and(~kHeaderDone);
    header.flags.fetch_or(kHeaderInQueue);
}

void MarkHeaderDone(WaveHeader& header) {
    header.flags.fetch_and(~kHeaderInQueue);
    header.flags.fetch_or(kHeaderDone);
}

WaveOutResult WaveOutStream::Prepare(WaveHeader& header) {
    if (header.data == nullptr) return kWaveError;
    header.flags.fetch_or(kHeaderPrepared);
    return kWaveOk;
}

WaveOutResult WaveOutStream::Unprepare(WaveHeader& header) {
    // Refusing here keeps the owner from taking back memory that the stream may still be reading.
    if ((header.flags.load() & kHeaderInQueue) != 0) return kWaveStillPlaying;
    header.flags.fetch_and(~kHeaderPrepared);
    return kWaveOk;
}

std::int32_t WaveOutStream::OutputLatencyMs() const { return 0; }

std::uint64_t WaveOutStream::UnderrunCount() const { return 0; }

std::string WaveOutStream::FailureMessage() const { return {}; }

bool WaveOutStream::PublishBeatMap(const std::function<std::shared_ptr<const BeatMap>()>&) { return false; }
bool WaveOutStream::FollowTransport(LEvent&) { return false; }

bool WaveOutStream::TakeRelocation(TransportRelocation&) { return false; }

void WaveOutStream::TrackRelaid(std::uint32_t, std::int64_t) {}

// With no transport to wait for, what is queued counts as heard.
bool WaveOutStream::TransportPlays() const { return true; }

std::uint32_t WaveOutStream::TransportMoves() const { return 0; }

std::int32_t WaveOutLayer::FixedSampleRate(std::int32_t /*device*/) { return 0; }

WaveOutLayer& CurrentWaveOutLayer() {
    return g_layerOverride != nullptr ? *g_layerOverride : SystemWaveOutLayer();
}

TrackMarkRing* WaveOutStream::TrackMarks() { return nullptr; }

// The layer is held by address and must outlive this object. Scopes must end in reverse order: if
// the outer one ended first, the inner one would later put the outer's layer back.
ScopedWaveOutLayer::ScopedWaveOutLayer(WaveOutLayer& layer) : previous_(g_layerOverride) {
    g_layerOverride = &layer;
}

ScopedWaveOutLayer::~ScopedWaveOutLayer() { g_layerOverride = previous_; }

}  // namespace tactivo

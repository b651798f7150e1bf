/*
 * Supplies the shared behaviour under concrete sources: do-nothing defaults for optional calls,
 * reference counting, the silent placeholder and a pass-through filter base. A SourceRef holds a
 * source through the count stored inside that source, and the release that drops it to zero
 * deletes it. Null is swapped for a silent source on entry, so references can be used without a
 * null check. Filters hand calls down to their inner source, leaving Read to the derived class.
 */
#include "audio/sound_source.h"

#include <algorithm>

namespace tactivo {

namespace {
constexpr std::int32_t kDefaultSampleRate = 44100;
constexpr std::int32_t kSilentSampleRate = 11025;
constexpr std::int32_t kSilentPeak = 0x200000;
}  // namespace

LSoundSource::LSoundSource(std::int32_t sampleRate, std::uint8_t channels, std::int32_t peak)
    : sampleRate_(sampleRate), channels_(channels), peak_(peak) {
    if (sampleRate_ <= 0) {
        sampleRate_ = kDefaultSampleRate;
        status_ = kSourceMalformed;
    }
    if (channels_ == 0) {
        channels_ = 1;
        status_ = kSourceMalformed;
    }
}

void LSoundSource::Seek(std::int32_t) {}

bool LSoundSource::Query(std::int32_t, std::int32_t&) { return false; }

std::shared_ptr<const BeatMap> LSoundSource::PlayingBeatMap() const { return nullptr; }
void LSoundSource::SetTrackMarks(TrackMarkRing*) {}
std::optional<std::int64_t> LSoundSource::Relocate(const TransportPoint&) { return std::nullopt; }

SourceRef::SourceRef() : SourceRef(std::make_unique<LSilentSource>(kSourceEmpty)) {}

// The count starts at 0 in a new source, so the Acquire below makes this the first reference,
// count 1.
SourceRef::SourceRef(std::unique_ptr<LSoundSource> source) : source_(source.release()) {
    if (source_ == nullptr) {
        source_ = new LSilentSource(kSourceEmpty);  // owned by the count from here on
    }
    Acquire(source_);
}

SourceRef::SourceRef(const SourceRef& other) : source_(other.source_) { Acquire(source_); }

SourceRef& SourceRef::operator=(const SourceRef& other) {
    // Acquire first, so that assigning a reference to itself never drops the count to 0.
    LSoundSource* incoming = other.source_;
    Acquire(incoming);
    Release(source_);
    source_ = incoming;
    return *this;
}

SourceRef::~SourceRef() { Release(source_); }

// The temporary's placeholder goes from count 1 to 2 in the assignment and back to 1 when the
// temporary dies.
void SourceRef::Reset() { *this = Empty(); }

SourceRef SourceRef::Empty() { return SourceRef(); }

void SourceRef::Acquire(LSoundSource* source) {
    source->referenceCount_.fetch_add(1, std::memory_order_relaxed);
}

void SourceRef::Release(LSoundSource* source) {
    // fetch_sub returns the count before the decrement, so 1 means this was the last reference.
    // The acquire-release order makes writes by earlier holders visible before the delete.
    if (source->referenceCount_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete source;
    }
}

LSilentSource::LSilentSource(SourceStatus status)
    : LSoundSource(kSilentSampleRate, 1, kSilentPeak) {
    SetStatus(status);
}

void LSilentSource::Read(Sample* out, std::int32_t frames) {
    std::fill_n(out, std::max(frames, 0), Sample{0});
}

// The base is initialised first, so it reads `inner` before inner_ is built from it. SourceRef has
// no move constructor, so std::move still copies and the parameter drops its own count afterwards.
LFilterSource::LFilterSource(SourceRef inner)
    : LSoundSource(inner->SampleRate(), inner->Channels(), inner->Peak()), inner_(std::move(inner)) {
    if (!inner_->IsUsable()) {
        SetStatus(kSourceInnerUnusable);
    }
}

std::shared_ptr<const BeatMap> LFilterSource::PlayingBeatMap() const { return inner_->PlayingBeatMap(); }

std::int32_t LFilterSource::GetPosition() { return inner_->GetPosition(); }

std::int32_t LFilterSource::GetLength() { return inner_->GetLength(); }

void LFilterSource::Seek(std::int32_t frame) { inner_->Seek(frame); }

std::optional<std::int64_t> LFilterSource::Relocate(const TransportPoint& point) { return inner_->Relocate(point); }

bool LFilterSource::Query(std::int32_t code, std::int32_t& value) {
    return inner_->Query(code, value);
}

void LFilterSource::SetTrackMarks(TrackMarkRing* marks) { inner_->SetTrackMarks(marks); }

}  // namespace tactivo

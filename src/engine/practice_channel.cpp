#include "engine/practice_channel.h"

namespace tactivo {

namespace {
constexpr std::uint8_t kCountInFlag = 1;
constexpr std::uint8_t kMutedFlag = 2;
}  // namespace

void PracticeChannel::Offer(const PracticeOptions& options) {
    slots_[writerSlot_] = options;
    const std::uint8_t previous = middle_.exchange(static_cast<std::uint8_t>(writerSlot_ | kFresh), std::memory_order_acq_rel);
    writerSlot_ = previous & kSlotMask;
}

bool PracticeChannel::Take(PracticeOptions& options) {
    if ((middle_.load(std::memory_order_acquire) & kFresh) == 0) return false;
    const std::uint8_t previous = middle_.exchange(readerSlot_, std::memory_order_acq_rel);
    readerSlot_ = previous & kSlotMask;
    options = slots_[readerSlot_];
    return true;
}

void PracticeChannel::Publish(const PlayingBar& bar) {
    const auto flags = static_cast<std::uint8_t>((bar.countIn ? kCountInFlag : 0) | (bar.muted ? kMutedFlag : 0));
    // Bars start far apart, so a reader sees the fields of one bar together.
    barNumber_.store(bar.number, std::memory_order_relaxed);
    barTempo_.store(bar.tempo, std::memory_order_relaxed);
    barFlags_.store(flags, std::memory_order_release);
}

PlayingBar PracticeChannel::Playing() const {
    const std::uint8_t flags = barFlags_.load(std::memory_order_acquire);
    PlayingBar bar;
    bar.number = barNumber_.load(std::memory_order_relaxed);
    bar.tempo = barTempo_.load(std::memory_order_relaxed);
    bar.countIn = (flags & kCountInFlag) != 0;
    bar.muted = (flags & kMutedFlag) != 0;
    return bar;
}

}  // namespace tactivo

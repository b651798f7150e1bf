#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <type_traits>

namespace tactivo {

// The newest of a stream of values, from one writer thread to one reader thread; neither ever
// waits, locks or allocates, so a real-time thread may be either. Three slots: the writer
// fills its own and swaps it with the shared middle one, marked fresh; the reader swaps its
// own with a fresh middle. No slot is ever read while it is written; values the reader missed
// are overwritten by newer ones.
template <class T>
class LatestValue {
    static_assert(std::is_trivially_copyable_v<T>, "copied by the real-time side");

public:
    // Writer.
    void Publish(const T& value) {
        slots_[writer_] = value;
        writer_ = middle_.exchange(static_cast<std::uint8_t>(writer_ | kFresh), std::memory_order_acq_rel) & kSlotMask;
    }
    // Reader: the newest value into value; false when nothing new was published since.
    bool Take(T& value) {
        if ((middle_.load(std::memory_order_acquire) & kFresh) == 0) return false;
        reader_ = middle_.exchange(reader_, std::memory_order_acq_rel) & kSlotMask;
        value = slots_[reader_];
        return true;
    }

private:
    static constexpr std::uint8_t kFresh = 4;
    static constexpr std::uint8_t kSlotMask = 3;
    std::array<T, 3> slots_{};
    std::atomic<std::uint8_t> middle_{1};
    std::uint8_t writer_ = 0;  // the writer's
    std::uint8_t reader_ = 2;  // the reader's
};

}  // namespace tactivo

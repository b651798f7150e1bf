/*
 * Carries track marks from one producer to one consumer without locks. Head and tail count up
 * without wrapping to the capacity; only the slot index is reduced, so 4096 lands in slot 0. Reset
 * leaves both alone and raises a third counter, which the consumer applies in Peek.
 */
#include "audio/track_marks.h"

namespace tactivo {

bool TrackMarkRing::Push(const TrackMark& mark) {
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail - head_.load(std::memory_order_acquire) >= kCapacity) {
        dropped_.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    marks_[tail % kCapacity] = mark;
    // Release order publishes the slot written above; storing the tail first could let the
    // consumer read a half-written mark.
    tail_.store(tail + 1, std::memory_order_release);
    return true;
}

const TrackMark* TrackMarkRing::Peek() {
    std::size_t head = head_.load(std::memory_order_relaxed);
    const std::size_t forget = forgetBefore_.load(std::memory_order_acquire);
    // With head 10 and a reset at 25, marks 10 to 24 are skipped.
    if (forget > head) {
        head = forget;
        head_.store(head, std::memory_order_release);
    }
    if (head == tail_.load(std::memory_order_acquire)) return nullptr;
    return &marks_[head % kCapacity];
}

void TrackMarkRing::Pop() {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    if (head != tail_.load(std::memory_order_acquire)) head_.store(head + 1, std::memory_order_release);
}

void TrackMarkRing::Reset() {
    // Counters only grow: the latest tail seen wins over a reset that raced with this one.
    const std::size_t tail = tail_.load(std::memory_order_acquire);
    std::size_t forget = forgetBefore_.load(std::memory_order_relaxed);
    while (forget < tail && !forgetBefore_.compare_exchange_weak(forget, tail, std::memory_order_acq_rel)) {
    }
}

}  // namespace tactivo

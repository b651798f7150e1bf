/*
 * Checks a fixed-size ring that passes track marks from a producer to a consumer. Marks go in with
 * Push and come out by looking with Peek and then releasing with Pop. Each mark carries its own
 * number as its frame, so a list of frames shows loss, repetition or a wrong order. The tests
 * cover wrapping, a full ring, a reset and two threads at once.
 */
#include "audio/track_marks.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace tactivo {
namespace {

TrackMark Mark(std::int64_t frame) { return TrackMark{frame, TrackMarkKind::kBeat, 0.5f}; }

// Takes every mark the ring holds now, by frame.
std::vector<std::int64_t> Drain(TrackMarkRing& ring) {
    std::vector<std::int64_t> frames;
    while (const TrackMark* mark = ring.Peek()) {
        // Copied before Pop, which gives the slot back to the producer; the pointer must not be
        // used after that.
        frames.push_back(mark->frame);
        ring.Pop();
    }
    return frames;
}

std::vector<std::int64_t> Range(std::int64_t from, std::int64_t to) {
    std::vector<std::int64_t> frames;
    for (std::int64_t f = from; f < to; ++f) frames.push_back(f);
    return frames;
}

// Signed, so that it can be mixed with frame numbers without signed and unsigned comparisons.
constexpr auto kCapacity = static_cast<std::int64_t>(TrackMarkRing::kCapacity);

TEST(TrackMarkRingTest, KeepsMarksInOrderAcrossTheWrap) {
    auto ring = std::make_unique<TrackMarkRing>();
    // Three quarters of the ring at a time: the second and third rounds wrap.
    std::int64_t next = 0;
    for (int round = 0; round < 3; ++round) {
        const std::int64_t from = next;
        // In units of the capacity, the rounds cover 0 to 0.75, 0.75 to 1.5 and 1.5 to 2.25, so
        // they cross 1 and then 2. Draining between them keeps the ring from filling.
        for (; next < from + kCapacity * 3 / 4; ++next) ASSERT_TRUE(ring->Push(Mark(next)));
        EXPECT_EQ(Drain(*ring), Range(from, next)) << "round " << round;
    }
    EXPECT_EQ(ring->Peek(), nullptr);
    ring->Pop();  // on an empty ring: nothing
    EXPECT_EQ(ring->Peek(), nullptr);
    EXPECT_EQ(ring->Dropped(), 0u);
}

TEST(TrackMarkRingTest, AFullRingDropsAndCountsWithoutLosingWhatItHolds) {
    auto ring = std::make_unique<TrackMarkRing>();
    // Every slot is usable: the ring takes exactly its capacity before a push fails.
    for (std::int64_t f = 0; f < kCapacity; ++f) ASSERT_TRUE(ring->Push(Mark(f)));
    EXPECT_FALSE(ring->Push(Mark(kCapacity)));
    EXPECT_FALSE(ring->Push(Mark(kCapacity + 1)));
    EXPECT_EQ(ring->Dropped(), 2u);
    // One taken makes room for one.
    ring->Pop();
    EXPECT_TRUE(ring->Push(Mark(kCapacity + 2)));
    // A full ring refuses the newest marks and keeps the oldest. Mark 0 was popped and the two
    // refused ones are gone for good, so the list jumps from kCapacity - 1 to kCapacity + 2.
    std::vector<std::int64_t> want = Range(1, kCapacity);
    want.push_back(kCapacity + 2);
    EXPECT_EQ(Drain(*ring), want);
}

TEST(TrackMarkRingTest, AResetForgetsWhatCameBeforeItAndKeepsWhatComesAfter) {
    struct Case {
        const char* name;
        std::int64_t before;  // marks pushed before the reset
        std::int64_t taken;   // of which the consumer took this many first
        std::int64_t after;   // marks pushed after it
    } cases[] = {
        {"empty ring", 0, 0, 3},
        {"nothing taken", 10, 0, 3},
        {"some taken", 10, 4, 3},
        {"all taken", 10, 10, 3},
        {"nothing after", 10, 2, 0},
        {"across the wrap", kCapacity - 1, kCapacity - 5, 8},
    };
    for (const Case& c : cases) {
        auto ring = std::make_unique<TrackMarkRing>();
        for (std::int64_t f = 0; f < c.before; ++f) ring->Push(Mark(f));
        for (std::int64_t i = 0; i < c.taken; ++i) ring->Pop();
        ring->Reset();
        for (std::int64_t f = 0; f < c.after; ++f) ring->Push(Mark(1000 + f));
        EXPECT_EQ(Drain(*ring), Range(1000, 1000 + c.after)) << c.name;
        // Marks forgotten by a reset do not count as dropped, and this also shows that no push
        // above was refused.
        EXPECT_EQ(ring->Dropped(), 0u) << c.name;
    }
}

TEST(TrackMarkRingTest, AProducerAndAConsumerOnTwoThreadsPassEveryMarkInOrder) {
    auto ring = std::make_unique<TrackMarkRing>();
    constexpr std::int64_t kMarks = 200000;
    std::thread producer([&] {
        for (std::int64_t f = 0; f < kMarks;) {
            // A refused push is tried again with the same mark, so none is skipped. Refusals may
            // still raise the drop count, which is why it is not checked here.
            if (ring->Push(Mark(f))) {
                ++f;
            } else {
                std::this_thread::yield();
            }
        }
    });
    std::int64_t next = 0;
    bool inOrder = true;
    while (next < kMarks) {
        if (const TrackMark* mark = ring->Peek()) {
            // The result is collected instead of asserted, because leaving the test early would
            // destroy a thread that is still joinable and end the program. Going on to the last
            // mark also lets the producer finish, so the join returns.
            inOrder = inOrder && mark->frame == next;
            ++next;
            ring->Pop();
        } else {
            std::this_thread::yield();
        }
    }
    producer.join();
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(ring->Peek(), nullptr);
}

}  // namespace
}  // namespace tactivo

/*
 * Checks the millisecond tick count, a 32-bit value that wraps: how seconds and nanoseconds turn
 * into it, and that a difference taken across the wrap is still right. The conversion is tested
 * with fixed inputs, the running clock only for its direction.
 */
#include "base/tick_count.h"

#include <gtest/gtest.h>

#include <string>

namespace tactivo {
namespace {

struct TickCase {
    std::int64_t seconds;
    std::int64_t nanoseconds;
    std::uint32_t ticks;
};

class TickCountOfTest : public testing::TestWithParam<TickCase> {};

// Parts of a millisecond are dropped, not rounded: 2 s and 999999999 ns give 2000 + 999 = 2999.
// Past the wrap, 4294967 s and 297500000 ns are 4294967297 whole ms, less 2^32 leaves 1.
TEST_P(TickCountOfTest, KeepsWholeMillisecondsModulo2To32) {
    EXPECT_EQ(TickCountOf(GetParam().seconds, GetParam().nanoseconds), GetParam().ticks);
}

INSTANTIATE_TEST_SUITE_P(Cases, TickCountOfTest,
                         testing::Values(TickCase{0, 0, 0}, TickCase{1, 999999, 1000},
                                         TickCase{2, 999999999, 2999},
                                         // 2^32 ms = 4294967.296 s: the count wraps to 0.
                                         TickCase{4294967, 296000000, 0},
                                         TickCase{4294967, 297500000, 1}),
                         [](const testing::TestParamInfo<TickCase>& info) {
                             // Two cases expect 0 ticks, so the index is needed to keep the names
                             // unique.
                             return "Ms" + std::to_string(info.param.ticks) + "Case" +
                                    std::to_string(info.index);
                         });

TEST(TickCountTest, DifferencesSurviveTheWrap) {
    // 16 ticks up to the wrap and 16 after it make 0x20.
    EXPECT_EQ(TicksBetween(0xFFFFFFF0u, 0x10u), 0x20u);
    const std::uint32_t before = TickCount();
    EXPECT_LT(TicksBetween(before, TickCount()), 0x80000000u);  // never runs backwards
}

}  // namespace
}  // namespace tactivo

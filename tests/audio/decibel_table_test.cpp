/*
 * Checks DecibelGain, which turns a whole decibel level into an 8.24 fixed-point gain where 1 <<
 * 24 is unity. At 43 dB the factor is about 141, beyond the 128 the format can hold, so the gain
 * saturates; from -127 down it is 0.
 */
#include "audio/decibel_table.h"

#include <gtest/gtest.h>

#include <limits>

namespace tactivo {
namespace {

TEST(DecibelTableTest, KnownLevelsGiveTheirGains) {
    struct Case {
        int levelDb;
        std::int32_t gain824;
    } cases[] = {
        {0, 16777216},   {-6, 8408526},  {6, 33474947},
        {-20, 1677722},  {-36, 265901},  {12, 66791300},
        {-126, 8},       {-127, 0},      {-128, 0},
        {43, std::numeric_limits<std::int32_t>::max()},
        {127, std::numeric_limits<std::int32_t>::max()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecibelGain(static_cast<std::int8_t>(c.levelDb)), c.gain824) << c.levelDb << " dB";
    }
}

// Starts at -125 and stops at 43, because 44 would only repeat the saturated gain.
TEST(DecibelTableTest, GainGrowsWithEveryAudibleLevelUntilItSaturates) {
    for (int level = -125; level <= 43; ++level) {
        EXPECT_GT(DecibelGain(static_cast<std::int8_t>(level)),
                  DecibelGain(static_cast<std::int8_t>(level - 1)))
            << level << " dB";
    }
    EXPECT_LT(DecibelGain(42), std::numeric_limits<std::int32_t>::max());
}

}  // namespace
}  // namespace tactivo

/*
 * Checks that MasterLevelVolume rises by 1424 per level above -48 and is held between 1 and 65535:
 * -2 gives 46 * 1424 = 65504, and -1 would pass the top.
 */
#include "audio/master_level.h"

#include <gtest/gtest.h>

namespace tactivo {
namespace {

TEST(MasterLevelTest, LevelsMapToDeviceVolumeInEqualSteps) {
    struct Case {
        int level;
        int volume;
    } cases[] = {
        {-128, 1}, {-127, 1}, {-49, 1}, {-48, 1},  // never fully mute
        {-47, 1424}, {-46, 2848}, {-2, 65504},
        {-1, 65535}, {0, 65535}, {127, 65535},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MasterLevelVolume(static_cast<std::int8_t>(c.level)), c.volume) << c.level;
    }
}

}  // namespace
}  // namespace tactivo

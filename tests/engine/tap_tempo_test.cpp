/*
 * Feeds lists of tap times to TapTempo and checks the tempo after the last one. Each tap returns
 * the tempo so far, or nothing while there is no interval to measure. The object remembers earlier
 * taps, so every case starts with a new one.
 */
#include "engine/tap_tempo.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace tactivo {
namespace {

struct TapCase {
    const char* name;
    std::vector<std::uint32_t> tapsMs;
    std::optional<std::int32_t> bpm;  // after the last tap
};

void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

class Taps : public testing::TestWithParam<TapCase> {};

TEST_P(Taps, GiveTheTempoOfTheirAverageInterval) {
    TapTempo taps;
    std::optional<std::int32_t> bpm;
    // Keeps only the last answer; earlier ones are overwritten.
    for (std::uint32_t t : GetParam().tapsMs) bpm = taps.Tap(t);
    EXPECT_EQ(bpm, GetParam().bpm);
}

// Uneven taps of 400 and 600 ms average 500, and 60000 / 500 is 120. With nine taps the last eight
// span 3500 ms in seven intervals, again 500 each. A gap of 2000 ms starts over while 1999 still
// counts. Across the wrap, unsigned subtraction still gives 600 ms, hence 100. The case names
// become test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, Taps,
    testing::Values(
        TapCase{"OneTapGivesNothingYet", {1000}, std::nullopt},
        TapCase{"TwoTapsHalfASecondApartGive120", {1000, 1500}, 120},
        TapCase{"EvenTapsAt500MsGive120", {1000, 1500, 2000, 2500, 3000}, 120},
        TapCase{"UnevenTapsAverage", {0, 400, 1000}, 120},
        // Only the last eight count: the slow start (1000 ms) is forgotten.
        TapCase{"OnlyTheLastEightCount", {0, 1000, 1500, 2000, 2500, 3000, 3500, 4000, 4500}, 120},
        TapCase{"PauseOfTwoSecondsStartsAfresh", {0, 1000, 3000}, std::nullopt},
        TapCase{"AfterAPauseTheNewTapsAloneCount", {0, 1000, 3000, 3250}, 240},
        TapCase{"JustUnderThePauseStillCounts", {0, 1999}, 30},
        TapCase{"TapsAcrossTheTickCountWrap", {0xFFFFFF00u, 0xFFFFFF00u + 600}, 100}),
    [](const testing::TestParamInfo<TapCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tactivo

/*
 * Runs one table of stored placements through PlaceMainWindow and compares the whole returned
 * rectangle for a window of fixed size. The rows cover centring when nothing is stored, keeping a
 * stored corner, moving it back inside the desktop, and shrinking a window larger than the
 * desktop.
 */
#include "app/window_placement.h"

#include <gtest/gtest.h>

// The program links both placement layers: their types must not share a name.
#include "ui/framework/window_placement.h"

namespace tactivo {
namespace {

const QRect kDesktop(0, 0, 1280, 800);
const QSize kWindow(372, 377);

struct PlacementCase {
    const char* name;
    StoredMainPlacement stored;
    QRect desktop;
    QRect expected;
};

// GoogleTest finds this by argument-dependent lookup, so a failing case prints its name instead of
// the bytes of the struct.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class MainWindowPlacement : public testing::TestWithParam<PlacementCase> {};

TEST_P(MainWindowPlacement, OpensWhereExpected) {
    const PlacementCase& c = GetParam();
    EXPECT_EQ(PlaceMainWindow(c.desktop, kWindow, c.stored), c.expected);
}

// Centring gives x = (1280 - 372) / 2 = 454 and y = 211.5, expected as 212. The furthest corner
// still inside is (1280 - 372, 800 - 377) = (908, 423), which the two clamped rows reach one axis
// at a time.
INSTANTIATE_TEST_SUITE_P(
    Cases, MainWindowPlacement,
    testing::Values(
        PlacementCase{"NothingStoredIsCentred", {}, kDesktop, QRect(454, 212, 372, 377)},
        PlacementCase{"CentredOnAnOffsetDesktop", {}, QRect(100, 50, 1280, 800),
                      QRect(554, 262, 372, 377)},
        PlacementCase{"StoredInsideIsKept", {40, 60, false}, kDesktop, QRect(40, 60, 372, 377)},
        PlacementCase{"FarLeftIsMovedBackInside", {-5000, 60, false}, kDesktop,
                      QRect(0, 60, 372, 377)},
        PlacementCase{"BelowTheBottomIsMovedUp", {100, 700, false}, kDesktop,
                      QRect(100, 423, 372, 377)},
        PlacementCase{"PastTheRightIsMovedLeft", {1200, 10, false}, kDesktop,
                      QRect(908, 10, 372, 377)},
        PlacementCase{"StoredHeightKeepsItOutside", {-5000, -5000, true}, kDesktop,
                      QRect(-5000, -5000, 372, 377)},
        PlacementCase{"SmallDesktopShrinksTheWindow", {-10, -10, false}, QRect(0, 0, 300, 200),
                      QRect(0, 0, 300, 200)}),
    [](const testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tactivo

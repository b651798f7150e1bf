/*
 * Checks the front panel's geometry as plain rectangles, with no window created. Each test builds
 * metrics from a content rectangle, a font-like unit and a list height, passes them to the layout
 * function and compares the rectangles it returns. The general rules, such as no overlap and
 * staying inside the content, run over a flat named list of the controls, while the alignment
 * rules read the layout's fields directly.
 */
#include "ui/frontpanel/front_panel_layout.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace tactivo {
namespace {

// A control takes part in the overlap, containment, shift and height checks only if it is listed
// here. The fixed order lets two layouts be compared index by index.
std::vector<std::pair<std::string, QRect>> Named(const FrontPanelLayout& l) {
    return {{"tempo panel", l.tempoPanel},     {"tempo label", l.tempoLabel},
            {"tempo box", l.tempoBox},         {"tempo spin", l.tempoSpin},
            {"measure label", l.measureLabel}, {"measure list", l.measureList},
            {"subdiv label", l.subdivisionLabel}, {"subdiv list", l.subdivisionList},
            {"beat panel", l.beatPanel},       {"marking list", l.markingList},
            {"play/stop", l.playStop},         {"volume", l.volume}};
}

FrontPanelMetrics Metrics(QRect content, int unit, int listHeight) {
    FrontPanelMetrics m;
    m.content = content;
    m.unit = unit;
    // The field height follows the unit in whole pixels: a unit of 16 gives 16 + 3 + 2 = 21, and
    // 26 gives 26 + 5 + 2 = 33.
    m.fieldHeight = unit + unit / 5 + 2;
    m.spinWidth = 16;
    m.measureListHeight = listHeight;
    m.subdivisionListHeight = listHeight;
    return m;
}

struct LayoutCase {
    const char* name;
    FrontPanelMetrics metrics;
};

// The info bar case starts 32 px lower than the default and is 32 px shorter, so both end at the
// same edge. The last case wants lists of 40 px where a field is only 21 px high.
const LayoutCase kRoomyCases[] = {
    {"DefaultSize", Metrics(QRect(0, 26, 480, 330), 16, 22)},
    {"BelowAnInfoBar", Metrics(QRect(0, 58, 480, 298), 16, 22)},
    {"LargeFont", Metrics(QRect(0, 30, 760, 560), 26, 34)},
    {"ListsTallerThanTheGrid", Metrics(QRect(0, 26, 480, 360), 16, 40)},
};

TEST(FrontPanelLayout, NoTwoControlsOverlapAndAllStayInTheContent) {
    for (const LayoutCase& c : kRoomyCases) {
        SCOPED_TRACE(c.name);
        const auto named = Named(LayOutFrontPanel(c.metrics));
        const QRect& content = c.metrics.content;
        for (std::size_t i = 0; i < named.size(); ++i) {
            const auto& [name, rect] = named[i];
            EXPECT_FALSE(rect.isEmpty()) << name;
            EXPECT_TRUE(QRect(0, content.top(), content.width(), content.height()).contains(rect)) << name;
            // Starting at i + 1 compares each pair once and never a rectangle with itself.
            for (std::size_t j = i + 1; j < named.size(); ++j) {
                EXPECT_FALSE(rect.intersects(named[j].second)) << name << " and " << named[j].first;
            }
        }
    }
}

TEST(FrontPanelLayout, RowsShareTheirTopAndTheBottomControlsReachHalfAUnitAboveTheEdge) {
    for (const LayoutCase& c : kRoomyCases) {
        SCOPED_TRACE(c.name);
        const FrontPanelLayout l = LayOutFrontPanel(c.metrics);
        const int half = c.metrics.unit / 2;
        EXPECT_EQ(l.tempoLabel.top(), l.tempoBox.top());
        EXPECT_EQ(l.tempoBox.top(), l.tempoSpin.top());
        // QRect's right() and bottom() name the last pixel inside, so the + 1 here and below gives
        // the edge where a neighbour may start.
        EXPECT_EQ(l.tempoBox.right() + 1, l.tempoSpin.left());  // the spin buttons touch the box
        EXPECT_EQ(l.measureLabel.top(), l.measureList.top());
        EXPECT_EQ(l.subdivisionLabel.top(), l.subdivisionList.top());
        // Rows are half a unit apart, 8 px at a unit of 16, measured from the bottom of the row
        // above, so a taller list pushes the later rows down.
        EXPECT_EQ(l.measureList.top() - half, l.tempoBox.bottom() + 1);
        EXPECT_EQ(l.subdivisionList.top() - half, l.measureList.bottom() + 1);
        EXPECT_EQ(l.beatPanel.top() - half, l.subdivisionList.bottom() + 1);
        EXPECT_EQ(l.tempoPanel.top(), l.markingList.top());  // both columns start together
        EXPECT_EQ(l.beatPanel.bottom() + 1 + half, c.metrics.content.bottom() + 1);
        EXPECT_EQ(l.volume.bottom() + 1 + half, c.metrics.content.bottom() + 1);
        EXPECT_GE(l.measureList.height(), std::max(c.metrics.unit, c.metrics.measureListHeight));
    }
}

TEST(FrontPanelLayout, MovingTheContentMovesEveryControlAndNothingElse) {
    const FrontPanelMetrics below = Metrics(QRect(0, 26, 480, 330), 16, 22);
    FrontPanelMetrics lower = below;
    // Only the position changes, not the size, so each rectangle must shift by exactly 32 px and
    // keep its width and height.
    lower.content.translate(0, 32);
    const auto a = Named(LayOutFrontPanel(below));
    const auto b = Named(LayOutFrontPanel(lower));
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].second.translated(0, 32), b[i].second) << a[i].first;
    }
}

TEST(FrontPanelLayout, AWindowTooSmallGivesNoControlANegativeSize) {
    // The contents are in turn too short, too narrow and empty; a height may shrink to 0 but not
    // below.
    for (const QRect content : {QRect(0, 26, 480, 60), QRect(0, 26, 40, 330), QRect(0, 0, 0, 0)}) {
        SCOPED_TRACE(content.height());
        for (const auto& [name, rect] : Named(LayOutFrontPanel(Metrics(content, 16, 22)))) {
            EXPECT_GE(rect.height(), 0) << name;
        }
    }
    // The right column starts after a tempo panel that is shown, even one too narrow to show.
    const FrontPanelLayout narrow = LayOutFrontPanel(Metrics(QRect(0, 26, 40, 330), 16, 22));
    EXPECT_EQ(narrow.markingList.left(), 2 * 16);
}

}  // namespace
}  // namespace tactivo

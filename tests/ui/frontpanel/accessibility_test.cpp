/*
 * Checks the main window as a screen reader or keyboard user meets it: the controls' accessible
 * names and descriptions, and the order in which Tab visits them. Both tests open the window
 * through the shared fixture, show it and then examine the live widgets.
 */
#include <gtest/gtest.h>

#include "ui/accessibility_check.h"
#include "ui/frontpanel/front_panel_fixture.h"

namespace tactivo {
namespace {

using MainWindowAccessibility = test::FrontPanelFixture;

TEST_F(MainWindowAccessibility, EveryControlHasANameAndItsTooltipAsDescription) {
    Open();
    window->Window()->show();
    const std::vector<std::string> faults = test::AccessibilityFaults(*window->Window());
    // The message is evaluated just when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, first: " << faults.front();
    struct Expected {
        int id;
        const char* name;
    };
    for (const Expected& e : {Expected{frontpanel::kTempoBox, "Tempo"}, Expected{frontpanel::kMeasureList, "Measure"},
                              Expected{frontpanel::kSubdivisionList, "SubDivs"},
                              Expected{frontpanel::kPlayStop, "Play/Stop sound"},
                              Expected{frontpanel::kVolume, "Change sound volume"}}) {
        QWidget* control = window->Control(e.id);
        // Ends the test here, because the next line uses the pointer.
        ASSERT_NE(control, nullptr) << e.id;
        if (control->focusProxy()) control = control->focusProxy();  // the level control's slider
        EXPECT_EQ(test::AccessibleName(control), e.name) << e.id;
    }
}

TEST_F(MainWindowAccessibility, TabGoesDownTheLeftColumnThenDownTheRight) {
    Open();
    window->Window()->show();
    const std::vector<QWidget*> chain = test::TabChain(window->Control(frontpanel::kTempoBox));
    const int order[] = {frontpanel::kTempoBox, frontpanel::kMeasureList, frontpanel::kSubdivisionList,
                         frontpanel::kMarkingList, frontpanel::kPlayStop, frontpanel::kVolume};
    std::vector<int> ids;
    for (QWidget* control : chain) {
        // A negative id marks a widget that stands for no control, and it is left out.
        if (const int id = test::StandsFor(*control); id >= 0) ids.push_back(id);
    }
    // Keeps the six controls under test and drops others in between, so adding a control elsewhere
    // in the chain does not break this. A control that is missing or met twice still makes the
    // lists differ.
    std::vector<int> seen;
    for (int id : ids)
        if (std::find(std::begin(order), std::end(order), id) != std::end(order)) seen.push_back(id);
    EXPECT_EQ(seen, std::vector<int>(std::begin(order), std::end(order)));
}

}  // namespace
}  // namespace tactivo

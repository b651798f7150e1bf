/*
 * Opens the preset list, with one row in it, and the empty sound scheme list in turn, and expects
 * no accessibility faults in either window.
 */
#include <gtest/gtest.h>

#include "ui/accessibility_check.h"
#include "ui/presets/list_window_fixture.h"
#include "ui/presets/preset_list_window.h"
#include "ui/presets/sound_scheme_list_window.h"

namespace tactivo {
namespace {

using ListAccessibility = test::ListWindowFixture;

TEST_F(ListAccessibility, EveryControlOfBothListsHasAName) {
    AddPreset(u"Slow waltz", 66, 2);
    PresetListWindow presets;
    SoundSchemeListWindow schemes;
    for (RecordListWindow* window : {static_cast<RecordListWindow*>(&presets), static_cast<RecordListWindow*>(&schemes)}) {
        // Seeded with a fault that the body overwrites: if the body never runs, the test fails
        // instead of passing on an empty list.
        std::vector<std::string> faults{"the window did not open"};
        Run(*window, [&] { faults = test::AccessibilityFaults(*window->Window()); });
        EXPECT_TRUE(faults.empty()) << faults.size() << " faults, first: " << faults.front();
    }
}

}  // namespace
}  // namespace tactivo

/*
 * Opens the options sheet once on each of its two pages and checks there that the accessibility
 * check finds no fault. It also checks the name of the device list on one page and, on the other,
 * that the accent level's name differs from those of the beat and click levels.
 */
#include <gtest/gtest.h>

#include "ui/accessibility_check.h"
#include "ui/options/options_sheet_fixture.h"

namespace tactivo {
namespace {

using OptionsAccessibility = test::OptionsSheetFixture;

TEST_F(OptionsAccessibility, EveryControlOfBothPagesHasANameAndTheLevelsTellTheirSound) {
    for (const OptionsSheet::PageIndex page : {OptionsSheet::kGeneralPage, OptionsSheet::kSoundPage}) {
        // Adds the page's number to failure messages, since both pages run through the same
        // checks.
        SCOPED_TRACE(page);
        OptionsSheet sheet(*engine, page);
        // The checks run inside the callback, while the sheet is open and its controls exist.
        Run(sheet, [&](OptionsSheet& s) {
            const std::vector<std::string> faults = test::AccessibilityFaults(*s.Window());
            EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
            if (page == OptionsSheet::kGeneralPage) {
                EXPECT_EQ(test::AccessibleName(s.General().Control(GeneralPage::kDeviceList)), "Sound Output Device");
            } else {
                // Three level controls of one kind: each is named by the sound button of its row.
                const std::string first = test::AccessibleName(s.Sound().Control(SoundPage::kAccentLevel));
                EXPECT_NE(first, test::AccessibleName(s.Sound().Control(SoundPage::kBeatLevel)));
                EXPECT_NE(first, test::AccessibleName(s.Sound().Control(SoundPage::kClickLevel)));
            }
            // Comes last, because the checks above need the sheet still open.
            Press(s, kIdCancel);
        });
    }
}

}  // namespace
}  // namespace tactivo

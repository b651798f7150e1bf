#include <gtest/gtest.h>

#include "ui/accessibility_check.h"
#include "ui/soundlibrary/library_fixture.h"

namespace tactivo {
namespace {

using LibraryWindowAccessibility = test::LibraryWindowFixture;

TEST_F(LibraryWindowAccessibility, EveryControlHasANameAndTheTwoListsAreToldApart) {
    Open();
    dialog->Window()->show();
    const std::vector<std::string> faults = test::AccessibilityFaults(*dialog->Window());
    EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
    // The folder tree and the sound list sit side by side: a screen reader must tell them apart.
    EXPECT_NE(test::AccessibleName(dialog->Control(soundlibrary::kFolderTree)),
              test::AccessibleName(dialog->Control(soundlibrary::kSoundList)));
}

}  // namespace
}  // namespace tactivo

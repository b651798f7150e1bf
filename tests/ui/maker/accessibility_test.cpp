/*
 * Opens the about box and the suite dialog in turn and expects the accessibility check to find no
 * fault in either.
 */
#include <QTimer>
#include <gtest/gtest.h>

#include "ui/accessibility_check.h"
#include "ui/maker/about_box.h"
#include "ui/maker/suite_dialog.h"

namespace tactivo {
namespace {

template <class Window>
std::vector<std::string> FaultsOf() {
    Window dialog;
    // Starts with a fault, so a dialog in which the callback never ran fails too.
    std::vector<std::string> faults{"the window did not open"};
    // Queued before DoModal, which blocks: the dialog's own event loop runs the callback, and that
    // closes it.
    QTimer::singleShot(0, [&] {
        faults = test::AccessibilityFaults(*dialog.Window());
        dialog.SendCommand(kIdCancel);
    });
    dialog.DoModal(nullptr);
    return faults;
}

TEST(MakerWindowAccessibility, EveryControlOfTheAboutBoxAndTheSuiteHasAName) {
    for (const std::vector<std::string>& faults : {FaultsOf<LAboutBox>(), FaultsOf<LSuiteDialog>()}) {
        EXPECT_TRUE(faults.empty()) << faults.front();
    }
}

}  // namespace
}  // namespace tactivo

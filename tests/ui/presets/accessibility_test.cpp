/*
 * Opens the preset dialog and the sound scheme dialog modally and examines them from inside their
 * running event loop. A test supplies only a dialog and a table of control ids with the names
 * expected for them. CheckDialog then asks for three things: no accessibility faults in the
 * window, the expected name on each listed control, and a Tab chain that follows the layout.
 */
#include <QWidget>
#include <gtest/gtest.h>

#include "settings/scoped_folders.h"
#include "ui/accessibility_check.h"
#include "ui/framework/command_bridge.h"
#include "ui/presets/modal_driver.h"
#include "ui/presets/preset_dialog.h"
#include "ui/presets/sound_scheme_dialog.h"

namespace tactivo {
namespace {

struct ExpectedName {
    int id;
    const char* name;
};

// A window's Tab order reads it like a page: row after row, each from left to right.
std::string ReadingOrderFault(const std::vector<QWidget*>& chain) {
    // Only neighbours are compared and the first bad pair is reported. A chain of one control or
    // none has no pair, so it gives the empty string that stands for "no fault".
    for (std::size_t i = 1; i < chain.size(); ++i) {
        const QWidget* window = chain[i]->window();
        const QRect a(chain[i - 1]->mapTo(window, QPoint()), chain[i - 1]->size());
        const QRect b(chain[i]->mapTo(window, QPoint()), chain[i]->size());
        // With a at y 10 to 29, a centre of b at 40 is a later row, wherever b starts; a centre at
        // 20 is the same row, and b must then start further right than a.
        const bool laterRow = b.center().y() > a.bottom();
        const bool sameRowRight = b.center().y() >= a.top() && b.center().y() <= a.bottom() && b.left() > a.left();
        if (!laterRow && !sameRowRight) return test::Describe(*chain[i - 1]) + " then " + test::Describe(*chain[i]);
    }
    return {};
}

void CheckDialog(LDialog& dialog, const std::vector<ExpectedName>& names) {
    test::RunWith(dialog, [&] {
        QWidget& window = *dialog.Window();
        const std::vector<std::string> faults = test::AccessibilityFaults(window);
        // The message is evaluated only when the expectation fails, so front() is not reached on
        // an empty list.
        EXPECT_TRUE(faults.empty()) << faults.front();
        for (const ExpectedName& expected : names) {
            EXPECT_EQ(test::AccessibleName(dialog.Control(expected.id)), expected.name) << expected.id;
        }
        // The chain is walked from the first entry of the table, so names must not be empty.
        const std::vector<QWidget*> chain = test::TabChain(dialog.Control(names.front().id));
        EXPECT_GE(chain.size(), names.size());
        EXPECT_EQ(ReadingOrderFault(chain), "");
    });
}

class DialogAccessibility : public testing::Test {
protected:
    test::FreshSettingsFolders folders;
};

TEST_F(DialogAccessibility, PresetDialogNamesEachFieldByItsLabelAndTabsRowByRow) {
    PresetDialog dialog(u"", PresetValues{});
    CheckDialog(dialog, {{101, "Name"}, {103, "Tempo"}, {105, "Measure"}, {107, "SubDivs"},
                         {1, "OK"}, {2, "Cancel"}, {9, "Help"}});
}

TEST_F(DialogAccessibility, SchemeDialogTellsItsBrowseButtonsApartByTheirRows) {
    SoundSchemeDialog dialog(u"");
    CheckDialog(dialog, {{102, "Scheme Name"}, {105, "Accent Sound"}, {106, "Browse... (Accent Sound)"},
                         {109, "Beat Sound"}, {110, "Browse... (Beat Sound)"}, {113, "Click Sound"},
                         {114, "Browse... (Click Sound)"}, {1, "Save"}});
}

}  // namespace
}  // namespace tactivo

/*
 * Checks that toolbar buttons, menu items and Ctrl+O on the main window each bring up the options
 * sheet on the right page. Each case first arranges what to do with the modal sheet, then triggers
 * the command; the arranged step notes the page and cancels the sheet so that control returns to
 * the test.
 */
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>
#include <string>

#include "ui/framework/command_bridge.h"
#include "ui/framework/key_router.h"
#include "ui/framework/toolbar.h"
#include "ui/frontpanel/front_panel_fixture.h"
#include "ui/options/options_sheet.h"
#include "ui/options/options_sheet_fixture.h"

namespace tactivo {
namespace {

// How the user reaches the sheet from the main window.
enum class Way { kToolbar, kMenu, kShortcut };

struct OpeningCase {
    const char* name;
    int command;
    Way way;
    int page;
};

class OpeningTheSheet : public test::FrontPanelFixture,
                        public testing::WithParamInterface<OpeningCase> {
protected:
    void SetUp() override { KeyRouter::Install(); }

    // Searches the menus found below the main window for the action that carries this command, and
    // returns null when there is none.
    QAction* MenuItem(int command) const {
        for (QMenu* menu : window->Window()->findChildren<QMenu*>()) {
            for (QAction* action : menu->actions()) {
                if (ActionCommand(*action) == command) return action;
            }
        }
        return nullptr;
    }
};

TEST_P(OpeningTheSheet, OpensOnItsPage) {
    const OpeningCase& c = GetParam();
    Open();
    window->Window()->show();
    // No page has this number, so the final comparison fails if the sheet never came up.
    int page = -1;
    // This has to be arranged before the command is triggered, because a modal sheet holds up the
    // triggering call until something closes it.
    test::WhenModal<QDialog>([&](QDialog& modal) {
        auto* sheet = dynamic_cast<OptionsSheet*>(LDialog::FromWidget(&modal));
        ASSERT_NE(sheet, nullptr);
        page = sheet->CurrentPage();
        sheet->SendCommand(kIdCancel);
    });
    switch (c.way) {
        case Way::kToolbar: {
            QToolButton* button = window->Toolbar()->ButtonFor(c.command);
            ASSERT_NE(button, nullptr);
            ASSERT_TRUE(button->isEnabled());
            QTest::mouseClick(button, Qt::LeftButton);
            break;
        }
        case Way::kMenu: {
            QAction* item = MenuItem(c.command);
            ASSERT_NE(item, nullptr);
            ASSERT_TRUE(item->isEnabled());
            item->trigger();
            break;
        }
        // The key goes to the tempo box and not to the window, so the shortcut has to work while a
        // field receives the typing.
        case Way::kShortcut: QTest::keyClick(window->TempoBox(), Qt::Key_O, Qt::ControlModifier); break;
    }
    EXPECT_EQ(page, c.page);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, OpeningTheSheet,
    testing::Values(OpeningCase{"SoundsButton", frontpanel::kSounds, Way::kToolbar, OptionsSheet::kSoundPage},
                    OpeningCase{"SoundsMenuItem", frontpanel::kSounds, Way::kMenu, OptionsSheet::kSoundPage},
                    OpeningCase{"OptionsButton", frontpanel::kOptions, Way::kToolbar, OptionsSheet::kGeneralPage},
                    OpeningCase{"OptionsMenuItem", frontpanel::kOptions, Way::kMenu, OptionsSheet::kGeneralPage},
                    OpeningCase{"CtrlO", frontpanel::kOptions, Way::kShortcut, OptionsSheet::kGeneralPage}),
    [](const testing::TestParamInfo<OpeningCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tactivo

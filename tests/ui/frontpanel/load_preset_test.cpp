/*
 * Drives loading a preset through the real main window and its modal list, from the command or
 * shortcut to the engine's values. Each test stores presets first, opens the list and acts in it
 * from a timer callback, because opening it blocks until the list closes. The manual clock is then
 * advanced before the engine is read, as the tempo reaches it only after a delay.
 */
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "engine/metronome_engine.h"
#include "presets/preset_rules.h"
#include "ui/framework/key_router.h"
#include "ui/frontpanel/front_panel_fixture.h"
#include "ui/frontpanel/up_down_control.h"
#include "ui/presets/preset_list_window.h"
#include "ui/presets/record_list_view.h"

namespace tactivo {
namespace {

using namespace frontpanel;

struct LoadPreset : test::FrontPanelFixture {
    void SetUp() override {
        KeyRouter::Install();
        Open();
        window->Window()->show();
    }

    // The measure and subdivision are the row indexes of the main window's lists, as the checks on
    // currentIndex() show.
    static std::u16string AddPreset(std::u16string_view name, std::int32_t tempo, std::int32_t measure,
                                    std::int32_t subdivision) {
        return SavePreset(u"", PresetEntry{name, PresetValues{tempo, measure, subdivision}}).recordName;
    }

    // Calls action with the preset list once it runs over the main window; true if it did.
    bool WithTheList(const std::function<void()>& start, const std::function<void(PresetListWindow&)>& action) {
        // The timer must be set before start(), which doesn't return while the modal list is open;
        // the list's own event loop then fires it. If the active modal widget is not a preset
        // list, the action is skipped and ran stays false.
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* list = dynamic_cast<PresetListWindow*>(LDialog::FromWidget(QApplication::activeModalWidget()));
            if (!list) return;
            ran = true;
            action(*list);
        });
        start();
        return ran;
    }

    // The tempo box asks the engine after its delay.
    void LetTheTempoSettle() { loop.Advance(200); }
};

TEST_F(LoadPreset, ADoubleClickedPresetIsAppliedToTheControlsAndTheEngine) {
    AddPreset(u"Ballad", 72, 2, 0);
    AddPreset(u"Waltz", 168, 5, 3);  // row 1 by name
    const bool ran = WithTheList([&] { window->SendCommand(kLoad); }, [](PresetListWindow& list) {
        RecordListView* view = list.List();
        // visualItemRect() is in viewport coordinates, so both the click and the double click go
        // to the viewport rather than to the view.
        const QPoint at = view->visualItemRect(view->topLevelItem(1)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QMouseEvent second(QEvent::MouseButtonDblClick, at, view->viewport()->mapToGlobal(at),
                           Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &second);
    });
    ASSERT_TRUE(ran);
    // Without this step the engine could still hold the old tempo, since real time doesn't move
    // the manual clock.
    LetTheTempoSettle();
    EXPECT_EQ(engine->GetTempo(), 168);
    EXPECT_EQ(engine->GetMeasure(), 5);
    EXPECT_EQ(engine->GetSubdivision(), 3);
    EXPECT_EQ(window->TempoSpin()->Position(), 168);
    EXPECT_EQ(window->MeasureList()->currentIndex(), 5);
    EXPECT_EQ(window->SubdivisionList()->currentIndex(), 3);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(window->Window()->isVisible());
}

TEST_F(LoadPreset, EscAppliesNothing) {
    AddPreset(u"Waltz", 168, 5, 3);
    // The values are read before the list opens, so the test doesn't depend on what the defaults
    // are.
    const std::int32_t tempo = engine->GetTempo();
    const std::int32_t measure = engine->GetMeasure();
    const bool ran = WithTheList([&] { QTest::keyClick(window->TempoBox(), Qt::Key_L, Qt::ControlModifier); },
                                 [](PresetListWindow& list) {
                                     // With a row selected, Esc has a preset it could wrongly
                                     // apply; an empty selection would prove less.
                                     list.List()->topLevelItem(0)->setSelected(true);
                                     QTest::keyClick(list.List(), Qt::Key_Escape);
                                 });
    ASSERT_TRUE(ran);  // Ctrl+L opened it
    // Waiting out the delay here makes a tempo change that was merely pending show up in the
    // checks below.
    LetTheTempoSettle();
    EXPECT_EQ(engine->GetTempo(), tempo);
    EXPECT_EQ(engine->GetMeasure(), measure);
    EXPECT_EQ(window->TempoSpin()->Position(), tempo);
}

}  // namespace
}  // namespace tactivo

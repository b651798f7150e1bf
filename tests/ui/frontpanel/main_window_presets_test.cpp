/*
 * Checks how the main window hands its rhythm to the preset dialog and takes a stored preset back.
 * Saving goes from a key press through the modal dialog to a numbered file in the preset folder;
 * applying goes from such a file to the panel's controls and the engine. Measure and subdivision
 * reach the engine at once, while the tempo goes through the tempo box and its typing delay, so
 * tests advance the loop before they read the engine's tempo.
 */
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "presets/preset_record.h"
#include "settings/settings_store.h"
#include "support/file_text.h"
#include "ui/framework/command_bridge.h"
#include "ui/framework/key_router.h"
#include "ui/frontpanel/front_panel_fixture.h"
#include "ui/frontpanel/main_window.h"
#include "ui/presets/modal_driver.h"
#include "ui/presets/preset_dialog.h"

namespace tactivo {
namespace {

using namespace frontpanel;

struct FrontPanelPresets : test::FrontPanelFixture {
    void SetUp() override { KeyRouter::Install(); }

    // Called by each test rather than from SetUp, so that a test decides when the window comes up.
    void Open() {
        FrontPanelFixture::Open();
        window->Window()->show();
    }

    // The enabled menu items and toolbar buttons that send the command.
    int EnabledActions(int command) const {
        int enabled = 0;
        for (QAction* action : window->Window()->findChildren<QAction*>()) {
            if (ActionCommand(*action) == command && action->isEnabled()) ++enabled;
        }
        return enabled;
    }
};

// What the preset dialog showed when it opened, after which it is answered with name and OK.
struct DialogSeen {
    QString title;
    QString tempo;
    // A combo box reports -1 when nothing is chosen, so -2 can only mean that the dialog was never
    // read.
    int measure = -2;
    int subdivision = -2;
};

// Has to be called before the key press that opens the dialog, because the modal dialog blocks
// that call until it is answered. The caller's seen must outlive the dialog, as the callback
// writes to it by reference.
void AnswerPresetDialog(const QString& name, DialogSeen& seen) {
    test::WhenModal<QDialog>([name, &seen](QDialog& window) {
        auto* dialog = dynamic_cast<PresetDialog*>(LDialog::FromWidget(&window));
        if (!dialog) return;
        seen = {window.windowTitle(), dialog->TempoEdit()->text(), dialog->MeasureList()->currentIndex(),
                dialog->SubdivisionList()->currentIndex()};
        dialog->NameEdit()->setText(name);
        dialog->SendCommand(kIdOk);
    });
}

TEST_F(FrontPanelPresets, SaveIsOfferedInTheMenuAndOnTheToolbar) {
    Open();
    // One menu item and one toolbar button.
    EXPECT_EQ(EnabledActions(kSave), 2);
}

TEST_F(FrontPanelPresets, CtrlSSavesTheWindowsRhythmAsANewPreset) {
    Open();
    engine->SetMeasure(6);
    engine->SetSubdivision(2);
    window->TempoBox()->setText(QStringLiteral("144"));
    DialogSeen seen;
    AnswerPresetDialog(QStringLiteral("Fast seven"), seen);
    QTest::keyClick(window->MeasureList(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(seen.title, QStringLiteral("New Preset"));
    EXPECT_EQ(seen.tempo, QStringLiteral("144"));
    EXPECT_EQ(seen.measure, 6);
    EXPECT_EQ(seen.subdivision, 2);
    EXPECT_EQ(test::ReadFileText(PresetFolder() / "1.dat"),
              "Name=Fast%20seven&MeasureIndex=6&Tempo=144&Subdiv=2");
}

TEST_F(FrontPanelPresets, ApplyingAPresetSetsThePanelAndTheEngine) {
    Open();
    // The record has no Tempo field, so the 100 expected below comes from applying it, not from
    // the 92 the window opens with.
    test::WriteFileText(PresetFolder() / "1.dat", "Name=No%20tempo&MeasureIndex=5&Subdiv=3");
    window->ApplyPreset(u"1");
    EXPECT_EQ(window->TempoBox()->text(), QStringLiteral("100"));
    EXPECT_EQ(window->MeasureList()->currentIndex(), 5);
    EXPECT_EQ(window->SubdivisionList()->currentIndex(), 3);
    EXPECT_EQ(engine->GetMeasure(), 5);
    EXPECT_EQ(engine->GetSubdivision(), 3);
    loop.Advance(200);  // the typed-tempo delay
    EXPECT_EQ(engine->GetTempo(), 100);
    EXPECT_EQ(ReadSettingInt(u"Settings", u"Tempo", -1), 100);
    EXPECT_EQ(ReadSettingInt(u"Settings", u"Measure", -1), 5);
}

TEST_F(FrontPanelPresets, IndexesOutsideTheTablesAreNotApplied) {
    Open();
    engine->SetMeasure(4);
    engine->SetSubdivision(1);
    // The measure list has 12 entries, so 12 is one past its last index and -1 is below its first.
    // Each bad index is dropped by itself: the tempo of 60 in the same record still counts.
    test::WriteFileText(PresetFolder() / "2.dat", "Name=Odd&MeasureIndex=12&Tempo=60&Subdiv=-1");
    window->ApplyPreset(u"2");
    window->ApplyPreset(u"");  // nothing chosen
    loop.Advance(200);
    EXPECT_EQ(engine->GetTempo(), 60);
    EXPECT_EQ(window->MeasureList()->currentIndex(), 4);
    EXPECT_EQ(window->SubdivisionList()->currentIndex(), 1);
    EXPECT_EQ(engine->GetMeasure(), 4);
    EXPECT_EQ(engine->GetSubdivision(), 1);
}

}  // namespace
}  // namespace tactivo

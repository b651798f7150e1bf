/*
 * Tests the preset dialog from the values it opens with to the file it leaves behind. Each test
 * builds a dialog from an old name (empty for a new preset) and a rhythm, and RunWith executes the
 * body once the dialog's modal loop runs. The body works the fields and ends with OK or Cancel, or
 * leaves the dialog open for RunWith to cancel. Result codes and files are checked after that,
 * when the dialog has finished.
 */
#include "ui/presets/preset_dialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "engine/rhythm_tables.h"
#include "presets/preset_record.h"
#include "presets/preset_rules.h"
#include "settings/scoped_folders.h"
#include "support/file_text.h"
#include "ui/framework/qt_text.h"
#include "ui/framework/recording_frame.h"
#include "ui/presets/modal_driver.h"

namespace tactivo {
namespace {

namespace fs = std::filesystem;

// Counts the folder's entries up to the default-constructed end iterator. This form of the
// iterator throws on a folder that does not exist, so the folder has to be there even when 0 is
// expected.
std::size_t PresetFileCount() {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(PresetFolder()), {}));
}

using test::RunWith;

class PresetDialogTest : public testing::Test {
protected:
    // A new fixture is built for each test, so the tests begin without presets and the first one
    // stored becomes 1.dat.
    test::FreshSettingsFolders folders;
};

TEST_F(PresetDialogTest, NewPresetOpensWithTheGivenRhythm) {
    PresetDialog dialog(u"", PresetValues{132, 5, 2});
    RunWith(dialog, [&] {
        EXPECT_EQ(dialog.Window()->windowTitle(), QStringLiteral("New Preset"));
        EXPECT_EQ(dialog.NameEdit()->text(), QString());
        EXPECT_EQ(dialog.TempoEdit()->text(), QStringLiteral("132"));
        // An ASSERT_ in the body returns from the lambda only. RunWith still cancels the dialog
        // afterwards, so the test does not hang in the modal loop.
        ASSERT_EQ(dialog.MeasureList()->count(), kMeasureCount);
        ASSERT_EQ(dialog.SubdivisionList()->count(), kSubdivisionCount);
        for (int i = 0; i < kMeasureCount; ++i)
            EXPECT_EQ(dialog.MeasureList()->itemText(i), QtText(MeasureName(i)));
        for (int i = 0; i < kSubdivisionCount; ++i)
            EXPECT_EQ(dialog.SubdivisionList()->itemText(i), QtText(SubdivisionName(i)));
        EXPECT_EQ(dialog.MeasureList()->currentIndex(), 5);
        EXPECT_EQ(dialog.SubdivisionList()->currentIndex(), 2);
        auto* ok = qobject_cast<QPushButton*>(dialog.Control(kIdOk));
        ASSERT_NE(ok, nullptr);
        EXPECT_TRUE(ok->isDefault());
        EXPECT_EQ(dialog.Window()->size(), dialog.Units().Size(240, 100));
    });
}

TEST_F(PresetDialogTest, ChangingOpensWithTheOldName) {
    // No such preset is stored: the name and the tempo shown come from the constructor's arguments
    // alone.
    PresetDialog dialog(u"Slow waltz", PresetValues{66, 1, 0});
    RunWith(dialog, [&] {
        EXPECT_EQ(dialog.Window()->windowTitle(), QStringLiteral("Change Preset"));
        EXPECT_EQ(dialog.NameEdit()->text(), QStringLiteral("Slow waltz"));
        EXPECT_EQ(dialog.TempoEdit()->text(), QStringLiteral("66"));
    });
}

// The refused tempos 9 and 281 lie just outside the range; 10 and 280 are accepted by other tests
// here.
TEST_F(PresetDialogTest, RefusalsShowTheirMessageAtTheirFieldAndWriteNothing) {
    // This preset makes "WALTZ" a duplicate, as names are compared without regard to case. It is
    // also the one file that must still be alone after each refusal.
    ASSERT_TRUE(SavePreset(u"", PresetEntry{u"Waltz", PresetValues{90, 2, 0}}).Accepted());
    const struct {
        const char* name;
        const char* tempo;
        int field;
        std::u16string_view message;
    } cases[] = {
        {"", "120", PresetDialog::kNameEdit, kPresetNameMissing},
        {"   ", "120", PresetDialog::kNameEdit, kPresetNameMissing},
        {"WALTZ", "120", PresetDialog::kNameEdit, kPresetNameTaken},
        {"Samba", "9", PresetDialog::kTempoEdit, kPresetTempoOutOfRange},
        {"Samba", "281", PresetDialog::kTempoEdit, kPresetTempoOutOfRange},
        {"Samba", "", PresetDialog::kTempoEdit, kPresetTempoOutOfRange},
    };
    for (const auto& c : cases) {
        PresetDialog dialog(u"", PresetValues{120, 3, 0});
        const int result = RunWith(dialog, [&] {
            dialog.Window()->show();
            dialog.NameEdit()->setText(QString::fromUtf8(c.name));
            dialog.TempoEdit()->setText(QString::fromUtf8(c.tempo));
            QTest::mouseClick(dialog.Control(kIdOk), Qt::LeftButton);
            ASSERT_TRUE(dialog.Window()->isVisible()) << c.name << "/" << c.tempo;
            LBalloonTip* tip = test::ShownBalloon();
            ASSERT_NE(tip, nullptr) << c.name << "/" << c.tempo;
            EXPECT_EQ(tip->Text(), QtText(c.message));
            QWidget* field = dialog.Control(c.field);
            EXPECT_EQ(tip->Anchor(), LBalloonTip::AnchorFor(*field));
            // Asks the window for its focus widget and not the application, so the check holds
            // even if the platform has not made the window active.
            EXPECT_EQ(dialog.Window()->focusWidget(), field);
        });
        // A refused OK leaves the dialog open, so the result comes from RunWith's cancel; an
        // accepted one would have given kIdOk.
        EXPECT_EQ(result, kIdCancel);
        EXPECT_EQ(PresetFileCount(), 1u) << c.name << "/" << c.tempo;
    }
}

TEST_F(PresetDialogTest, OkStoresTheTrimmedNameAndTheChosenRhythm) {
    PresetDialog dialog(u"", PresetValues{120, 3, 0});
    const int result = RunWith(dialog, [&] {
        dialog.NameEdit()->setText(QStringLiteral("  Rock "));
        dialog.TempoEdit()->setText(QStringLiteral("280"));
        dialog.MeasureList()->setCurrentIndex(4);
        dialog.SubdivisionList()->setCurrentIndex(7);
        dialog.SendCommand(kIdOk);
    });
    EXPECT_EQ(result, kIdOk);
    EXPECT_EQ(dialog.RecordName(), u"1");
    EXPECT_EQ(dialog.Values().tempo, 280);
    EXPECT_EQ(dialog.Values().measureIndex, 4);
    // The lists are stored by index and the tempo as typed. The spaces around "Rock" are gone.
    EXPECT_EQ(test::ReadFileText(PresetFolder() / "1.dat"), "Name=Rock&MeasureIndex=4&Tempo=280&Subdiv=7");
}

// The new name differs from the old one only in case. The preset's own record must not count as a
// duplicate, and the change goes into 1.dat instead of a second file.
TEST_F(PresetDialogTest, ChangingRewritesThePresetsOwnFile) {
    SavePreset(u"", PresetEntry{u"Waltz", PresetValues{90, 2, 0}});
    PresetDialog dialog(u"Waltz", PresetValues{90, 2, 0});
    const int result = RunWith(dialog, [&] {
        dialog.NameEdit()->setText(QStringLiteral("waltz"));
        dialog.TempoEdit()->setText(QStringLiteral("10"));
        dialog.SendCommand(kIdOk);
    });
    EXPECT_EQ(result, kIdOk);
    EXPECT_EQ(test::ReadFileText(PresetFolder() / "1.dat"), "Name=waltz&MeasureIndex=2&Tempo=10&Subdiv=0");
    EXPECT_EQ(PresetFileCount(), 1u);
}

// The lists cannot show 40 or -3, so nothing is selected in them. Saving has to write the original
// numbers back, not the -1 of an empty selection, or changing the tempo would destroy the stored
// rhythm.
TEST_F(PresetDialogTest, IndexesOutsideTheTablesShowNoSelectionAndAreKept) {
    test::WriteFileText(PresetFolder() / "1.dat", "Name=Odd&MeasureIndex=40&Tempo=100&Subdiv=-3");
    PresetDialog dialog(u"Odd", PresetValues{100, 40, -3});
    RunWith(dialog, [&] {
        EXPECT_EQ(dialog.MeasureList()->currentIndex(), -1);
        EXPECT_EQ(dialog.SubdivisionList()->currentIndex(), -1);
        dialog.TempoEdit()->setText(QStringLiteral("101"));
        dialog.SendCommand(kIdOk);
    });
    EXPECT_EQ(test::ReadFileText(PresetFolder() / "1.dat"), "Name=Odd&MeasureIndex=40&Tempo=101&Subdiv=-3");
}

TEST_F(PresetDialogTest, CancelWritesNothing) {
    PresetDialog dialog(u"", PresetValues{120, 3, 0});
    const int result = RunWith(dialog, [&] {
        dialog.NameEdit()->setText(QStringLiteral("Never"));
        QTest::mouseClick(dialog.Control(kIdCancel), Qt::LeftButton);
    });
    EXPECT_EQ(result, kIdCancel);
    EXPECT_EQ(PresetFileCount(), 0u);
}

TEST_F(PresetDialogTest, HelpAndF1OpenTheUserPresetPage) {
    test::UrlRecorder pages;
    PresetDialog dialog(u"", PresetValues{120, 3, 0});
    RunWith(dialog, [&] {
        QTest::mouseClick(dialog.Control(kIdHelp), Qt::LeftButton);
        QTest::keyClick(dialog.Window(), Qt::Key_F1);
    });
    // One address from the button and one from the key; a missing or doubled reaction to either
    // changes the count.
    ASSERT_EQ(pages.urls.size(), 2u);
    for (const QUrl& url : pages.urls) EXPECT_TRUE(url.path().endsWith(QStringLiteral("/userpreset.html")));
}

}  // namespace
}  // namespace tactivo

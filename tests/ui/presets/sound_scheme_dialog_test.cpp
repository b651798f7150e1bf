/*
 * Opens the sound scheme dialog under a modal driver, fills in its fields or browses for files,
 * and checks both the dialog's result and the record files it leaves behind. A refused save must
 * keep the window open, show a balloon at the field at fault and write nothing, while an accepted
 * one closes the dialog and stores the scheme. File dialogs, questions and program starts are
 * answered or recorded by test helpers, which have to be set up before the click that needs them.
 */
#include "ui/presets/sound_scheme_dialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "presets/sound_scheme_record.h"
#include "presets/sound_scheme_rules.h"
#include "settings/record_file.h"
#include "settings/scoped_folders.h"
#include "settings/settings_store.h"
#include "support/file_text.h"
#include "support/wave_fixture.h"
#include "ui/framework/qt_text.h"
#include "ui/framework/recording_frame.h"
#include "ui/maker/companion_programs.h"
#include "ui/presets/modal_driver.h"

namespace tactivo {
namespace {

namespace fs = std::filesystem;
using test::RunWith;

QString Q(const fs::path& path) { return QString::fromStdString(path.string()); }

// Counts the entries in the scheme folder itself, so a refused save that still left a file behind
// would be noticed. The empty braces become the end iterator.
std::size_t SchemeFileCount() {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(SoundSchemeFolder()), {}));
}

class SoundSchemeDialogTest : public testing::Test {
protected:
    // New folders for each test, so record numbers start again at 1 and file names such as 1.dat
    // can be relied on.
    test::FreshSettingsFolders folders;
};

TEST_F(SoundSchemeDialogTest, NewSchemeOpensEmptyWithSave) {
    SoundSchemeDialog dialog(u"");
    RunWith(dialog, [&] {
        EXPECT_EQ(dialog.Window()->windowTitle(), QStringLiteral("Save/Change sound scheme"));
        auto* save = qobject_cast<QPushButton*>(dialog.Control(kIdOk));
        ASSERT_NE(save, nullptr);
        EXPECT_EQ(save->text(), QStringLiteral("Save"));
        EXPECT_TRUE(save->isDefault());
        for (QLineEdit* field : {dialog.NameEdit(), dialog.AccentEdit(), dialog.BeatEdit(), dialog.ClickEdit()})
            EXPECT_EQ(field->text(), QString());
        // The expected size goes through the dialog's own unit conversion, not fixed pixels.
        EXPECT_EQ(dialog.Window()->size(), dialog.Units().Size(240, 149));
    });
}

TEST_F(SoundSchemeDialogTest, ChangingOpensWithTheStoredFiles) {
    ASSERT_TRUE(SaveSoundScheme(u"", u"Wood", {u"/s/a.wav", u"", u"/s/c.wav"}).Accepted());
    SoundSchemeDialog dialog(u"WOOD");
    RunWith(dialog, [&] {
        // The scheme is found despite the different capitals, and the field shows the name as it
        // was passed in, not the stored "Wood".
        EXPECT_EQ(dialog.NameEdit()->text(), QStringLiteral("WOOD"));
        EXPECT_EQ(dialog.AccentEdit()->text(), QStringLiteral("/s/a.wav"));
        EXPECT_EQ(dialog.BeatEdit()->text(), QString());
        EXPECT_EQ(dialog.ClickEdit()->text(), QStringLiteral("/s/c.wav"));
    });
}

TEST_F(SoundSchemeDialogTest, RefusalsShowAtTheNameField) {
    SaveSoundScheme(u"", u"Drums", {});
    SaveSoundScheme(u"", u"Wood", {});
    // Covers a blank name, a new scheme whose name differs from a stored one in capitals alone,
    // and a rename onto another scheme's name.
    const struct {
        std::u16string_view oldName;
        const char* name;
        std::u16string_view message;
    } cases[] = {
        {u"", "  ", kSchemeNameMissing},
        {u"", "drums", kSchemeNameTaken},
        {u"Wood", "DRUMS", kSchemeNameTaken},
    };
    for (const auto& c : cases) {
        SoundSchemeDialog dialog(c.oldName);
        const int result = RunWith(dialog, [&] {
            dialog.Window()->show();
            dialog.NameEdit()->setText(QString::fromUtf8(c.name));
            // This file does not exist, yet the balloon expected below is about the name: the name
            // is checked before the sounds.
            dialog.AccentEdit()->setText(QStringLiteral("/typed/by/hand.wav"));
            QTest::mouseClick(dialog.Control(kIdOk), Qt::LeftButton);
            // An accepted save would have closed the window, so still being visible is the sign of
            // a refusal.
            ASSERT_TRUE(dialog.Window()->isVisible()) << c.name;
            LBalloonTip* tip = test::ShownBalloon();
            ASSERT_NE(tip, nullptr) << c.name;
            EXPECT_EQ(tip->Text(), QtText(c.message));
            EXPECT_EQ(tip->Anchor(), LBalloonTip::AnchorFor(*dialog.NameEdit()));
            EXPECT_EQ(dialog.Window()->focusWidget(), dialog.NameEdit());
        });
        EXPECT_EQ(result, kIdCancel);
    }
    // The two schemes saved at the start remain the only files, and Wood, the second one saved and
    // so 2.dat, has neither the new name nor the typed accent path.
    EXPECT_EQ(SchemeFileCount(), 2u);
    EXPECT_EQ(test::ReadFileText(SoundSchemeFolder() / "2.dat"), "Name=Wood&AccentFile=&BeatFile=&ClickFile=");
}

TEST_F(SoundSchemeDialogTest, TypedPathsPassTheSameCheckAsBrowsedOnes) {
    const fs::path good = folders.root / "tick.wav";
    const fs::path longer = folders.root / "long300.wav";
    // 4410 samples at 44100 per second last 100 ms, under the limit of 250 ms; the 13230 below
    // last 300 ms, the figure quoted in the refusal.
    test::WriteWave16(good, 44100, 1, test::ToneSamples(4410, 44100));
    test::WriteWave16(longer, 44100, 1, test::ToneSamples(13230, 44100));
    const fs::path gone = folders.root / "gone.wav";
    // The usable file comes last: the refused cases expect an empty scheme folder, and the final
    // one expects record 1, which shows that refusals use up no number.
    const struct {
        const char* what;
        fs::path beat;
        const char* reason;  // empty: stored
    } cases[] = {
        {"too long", longer, "300 ms: a sound must be shorter than 250 ms"},
        {"missing", gone, "the file cannot be opened"},
        {"usable", good, ""},
    };
    for (const auto& c : cases) {
        SoundSchemeDialog dialog(u"");
        const int result = RunWith(dialog, [&] {
            dialog.Window()->show();
            dialog.NameEdit()->setText(QStringLiteral(" Mine "));
            dialog.BeatEdit()->setText(Q(c.beat));
            QTest::mouseClick(dialog.Control(kIdOk), Qt::LeftButton);
            // The usable sound closes the dialog, so the balloon checks below do not apply; its
            // result is checked after the run.
            if (*c.reason == 0) return;
            ASSERT_TRUE(dialog.Window()->isVisible()) << c.what;
            LBalloonTip* tip = test::ShownBalloon();
            ASSERT_NE(tip, nullptr) << c.what;
            EXPECT_EQ(tip->Text(), QtText(kUnusableSoundSentence) + " This file cannot be used: " + c.reason + ".");
            EXPECT_EQ(tip->Anchor(), LBalloonTip::AnchorFor(*dialog.BeatEdit()));
            EXPECT_EQ(dialog.Window()->focusWidget(), dialog.BeatEdit());
        });
        if (*c.reason != 0) {
            EXPECT_EQ(result, kIdCancel) << c.what;
            EXPECT_EQ(SchemeFileCount(), 0u) << c.what;
            continue;
        }
        EXPECT_EQ(result, kIdOk);
        EXPECT_EQ(dialog.RecordName(), u"1");
        RecordFile record;
        ASSERT_TRUE(record.Open(SoundSchemeFolder(), u"1"));
        EXPECT_EQ(record.GetText(kSchemeBeatKey), good.u16string());
    }
}

// A path is checked when it has been changed, not on every save. Otherwise a scheme whose drive is
// not mounted could not even be renamed. A missing path that is newly typed is refused, as the
// test above shows.
TEST_F(SoundSchemeDialogTest, AStoredPathLeftAsItWasIsKeptThoughItsFileHasGone) {
    ASSERT_TRUE(SaveSoundScheme(u"", u"Wood", {u"", u"/unmounted/drive/beat.wav", u""}).Accepted());
    SoundSchemeDialog dialog(u"Wood");
    const int result = RunWith(dialog, [&] {
        dialog.NameEdit()->setText(QStringLiteral("Wood blocks"));
        dialog.SendCommand(kIdOk);
    });
    EXPECT_EQ(result, kIdOk);
    // The rename rewrites the same record file. Values are percent-encoded, with a space as %20
    // and a slash as %2F, so they cannot be confused with the separators between fields.
    EXPECT_EQ(test::ReadFileText(SoundSchemeFolder() / "1.dat"),
              "Name=Wood%20blocks&AccentFile=&BeatFile=%2Funmounted%2Fdrive%2Fbeat.wav&ClickFile=");
}

TEST_F(SoundSchemeDialogTest, CancelWritesNothing) {
    SoundSchemeDialog dialog(u"");
    const int result = RunWith(dialog, [&] {
        dialog.NameEdit()->setText(QStringLiteral("Never"));
        QTest::mouseClick(dialog.Control(kIdCancel), Qt::LeftButton);
    });
    EXPECT_EQ(result, kIdCancel);
    EXPECT_EQ(SchemeFileCount(), 0u);
}

TEST_F(SoundSchemeDialogTest, BrowseFillsItsFieldOnlyWithAUsableSound) {
    const fs::path good = folders.root / "tick.wav";
    const fs::path bad = folders.root / "long.wav";
    test::WriteWave16(good, 44100, 1, test::ToneSamples(4410, 44100));
    // 11025 samples at 44100 per second last exactly 250 ms. A sound must be shorter than that, so
    // this tests the limit itself.
    test::WriteWave16(bad, 44100, 1, test::ToneSamples(11025, 44100));
    WriteSettingText(u"Companions", u"SonaroCommand", u"/bin/sh");
    QStringList started;
    // Records the program and its arguments and reports success without starting anything.
    ProcessStarter previous = SetProcessStarter([&](const QString& program, const QStringList& args) {
        started << program;
        started += args;
        return true;
    });

    SoundSchemeDialog dialog(u"");
    QString title;
    test::QuestionSeen seen;
    RunWith(dialog, [&] {
        dialog.ClickEdit()->setText(QStringLiteral("kept.wav"));
        // Queued before the click, because the click does not return until the modal file dialog
        // has closed.
        test::AnswerFileDialog(Q(good), &title);
        QTest::mouseClick(dialog.Control(SoundSchemeDialog::kAccentBrowse), Qt::LeftButton);
        EXPECT_EQ(title, QStringLiteral("Select accent sound"));
        EXPECT_EQ(dialog.AccentEdit()->text(), Q(good));

        test::AnswerFileDialog(Q(bad), &title);
        test::AnswerQuestion(QStringLiteral("Edit file"), seen);
        QTest::mouseClick(dialog.Control(SoundSchemeDialog::kClickBrowse), Qt::LeftButton);
        EXPECT_EQ(title, QStringLiteral("Select click sound"));
        // A refused file leaves the earlier text alone; the field is neither cleared nor given the
        // bad path.
        EXPECT_EQ(dialog.ClickEdit()->text(), QStringLiteral("kept.wav"));
    });
    // The starter is shared beyond this test and the lambda refers to the local list, so the
    // previous one has to go back before that list is gone.
    SetProcessStarter(std::move(previous));
    EXPECT_TRUE(seen.shown);
    // Choosing "Edit file" passes the refused sound to the configured program as its one argument.
    EXPECT_EQ(started, (QStringList{QStringLiteral("/bin/sh"), Q(bad)}));
}

TEST_F(SoundSchemeDialogTest, HelpAndF1OpenTheSoundSchemePage) {
    test::UrlRecorder pages;
    SoundSchemeDialog dialog(u"");
    RunWith(dialog, [&] {
        QTest::mouseClick(dialog.Control(kIdHelp), Qt::LeftButton);
        QTest::keyClick(dialog.Window(), Qt::Key_F1);
    });
    // One page from the button and one from the key; a key press handled twice would make it
    // three.
    ASSERT_EQ(pages.urls.size(), 2u);
    for (const QUrl& url : pages.urls) EXPECT_TRUE(url.path().endsWith(QStringLiteral("/soundscheme.html")));
}

}  // namespace
}  // namespace tactivo

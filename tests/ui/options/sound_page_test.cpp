/*
 * Covers the part of the options sheet where sounds, sound schemes and levels are chosen. The
 * tests show two different rules: a sound chosen with a button is stored at once and survives
 * Cancel, while a loaded scheme and typed levels wait for OK. Helpers make wave files, arrange the
 * answer to a dialog before clicking the button that opens it, and read the stored sounds back.
 * The last test follows a stored level through to the frames that the click track produces.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "base/text_encoding.h"
#include "engine/click_track_source.h"
#include "presets/current_sounds.h"
#include "presets/sound_scheme_rules.h"
#include "settings/settings_store.h"
#include "support/full_disk.h"
#include "support/wave_fixture.h"
#include "ui/framework/qt_text.h"
#include "ui/options/db_edit.h"
#include "ui/options/options_sheet_fixture.h"
#include "ui/presets/record_list_view.h"
#include "ui/presets/record_list_window.h"
#include "ui/presets/sound_scheme_dialog.h"
#include "ui/presets/sound_scheme_list_window.h"

namespace tactivo {
namespace {

using test::AnswerFileDialog;
using test::WhenModal;

// Frames per second of the test files, so kRate / 10 is 4410 frames or 100 ms, and kRate * 3 / 10
// is 13230 frames or 300 ms.
constexpr std::int32_t kRate = 44100;

class SoundPageTest : public test::OptionsSheetFixture {
protected:
    // A usable sound of 100 ms: a steady 16-bit value, so every levelled frame is known.
    QString UsableSound(const std::string& name, std::int16_t value = 4096) {
        const std::filesystem::path path = folders.root / name;
        test::WriteWave16(path, kRate, 1, std::vector<std::int16_t>(kRate / 10, value));
        return QString::fromStdString(path.string());
    }
    // Too long to be used (300 ms).
    QString LongSound(const std::string& name) {
        const std::filesystem::path path = folders.root / name;
        test::WriteWave16(path, kRate, 1, std::vector<std::int16_t>(kRate * 3 / 10, 4096));
        return QString::fromStdString(path.string());
    }

    static QPushButton* Button(OptionsSheet& sheet, int id) { return sheet.Sound().Button(id); }
    static void Click(OptionsSheet& sheet, int id) { QTest::mouseClick(Button(sheet, id), Qt::LeftButton); }

    // "Set ... Sound..." answered with path in the file dialog.
    static void SetSound(OptionsSheet& sheet, int button, const QString& path) {
        // The answer must be arranged before the click, because the click does not return until
        // the file dialog has been closed.
        AnswerFileDialog(path);
        Click(sheet, button);
    }

    // "Load..." with the scheme of that row picked; a negative row closes the list unpicked.
    static void LoadScheme(OptionsSheet& sheet, int row) {
        WhenModal<QDialog>([row](QDialog& window) {
            auto* list = dynamic_cast<SoundSchemeListWindow*>(LDialog::FromWidget(&window));
            ASSERT_NE(list, nullptr);
            if (row < 0) {
                list->SendCommand(kIdCancel);
                return;
            }
            // The row has to exist in the list: the tree gives a null item for a row past the end,
            // and this line uses the item without a check.
            list->List()->topLevelItem(row)->setSelected(true);
            list->SendCommand(recordlist::kSelect);
        });
        Click(sheet, SoundPage::kLoadScheme);
    }

    static void TypeLevel(OptionsSheet& sheet, SoundSlot slot, const char* text) {
        QLineEdit* box = sheet.Sound().Level(slot)->TextBox();
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(text));
    }

    // Reads the stored record and not the page, so a test can see in the middle of a run whether a
    // choice has already been written.
    static std::string Current(SoundSlot slot) { return Utf8FromUtf16(ReadCurrentSounds().File(slot)); }
    static std::string Path(const QString& path) { return path.toStdString(); }
};

TEST_F(SoundPageTest, UseDefaultSoundIsEnabledOnlyWhileAUserSoundIsChosen) {
    const QString accent = UsableSound("accent-own.wav");
    // Each flag starts as the opposite of what is expected, so the checks after the run fail if
    // the lambda never reached its assignments.
    bool enabledAtStart = true;
    bool enabledAfterChoosing = false;
    bool enabledAfterPressing = true;
    OptionsSheet sheet(*engine, OptionsSheet::kSoundPage);
    Run(sheet, [&](OptionsSheet& s) {
        enabledAtStart = Button(s, SoundPage::kUseDefault)->isEnabled();
        SetSound(s, SoundPage::kSetAccent, accent);
        enabledAfterChoosing = Button(s, SoundPage::kUseDefault)->isEnabled();
        EXPECT_EQ(Current(SoundSlot::kAccent), Path(accent));  // written at once
        Click(s, SoundPage::kUseDefault);
        enabledAfterPressing = Button(s, SoundPage::kUseDefault)->isEnabled();
        Press(s, kIdCancel);
    });
    EXPECT_FALSE(enabledAtStart);
    EXPECT_TRUE(enabledAfterChoosing);
    EXPECT_FALSE(enabledAfterPressing);
    // The sheet was cancelled, yet the accent is not back to the chosen file: the button stored
    // the defaults at once, just as choosing the sound had done.
    for (SoundSlot slot : {SoundSlot::kAccent, SoundSlot::kBeat, SoundSlot::kClick}) EXPECT_EQ(Current(slot), "");

    // A stored user sound enables it from the start.
    SetCurrentSound(SoundSlot::kClick, CoreText(accent));
    OptionsSheet again(*engine, OptionsSheet::kSoundPage);
    Run(again, [&](OptionsSheet& s) {
        EXPECT_TRUE(Button(s, SoundPage::kUseDefault)->isEnabled());
        Press(s, kIdCancel);
    });
}

TEST_F(SoundPageTest, ASoundChosenBeforeCancelIsKeptAndPlayedButALevelIsNot) {
    const QString accent = UsableSound("accent-own.wav");
    WriteSettingText(u"Sound", u"AccentVolume", u"-4");
    OptionsSheet sheet(*engine, OptionsSheet::kSoundPage);
    QString title;
    Run(sheet, [&](OptionsSheet& s) {
        // The title of the file dialog is copied out through the second argument and is compared
        // once the sheet has closed.
        AnswerFileDialog(accent, &title);
        Click(s, SoundPage::kSetAccent);
        TypeLevel(s, SoundSlot::kAccent, "-20");
        Press(s, kIdCancel);
    });
    EXPECT_EQ(title.toStdString(), "Select accent sound");
    // The engine has taken up the new sound although the sheet was cancelled, while the level
    // below is still the -4 written before the run and not the typed -20.
    EXPECT_EQ(Utf8FromUtf16(engine->SoundPath(SoundSlot::kAccent)), Path(accent));
    std::u16string level;
    ReadSettingText(u"Sound", u"AccentVolume", u"", level);
    EXPECT_EQ(Utf8FromUtf16(level), "-4");
}

TEST_F(SoundPageTest, EachButtonSetsItsOwnSoundWithItsOwnTitle) {
    struct Case {
        int button;
        SoundSlot slot;
        const char* title;
    } cases[] = {{SoundPage::kSetAccent, SoundSlot::kAccent, "Select accent sound"},
                 {SoundPage::kSetBeat, SoundSlot::kBeat, "Select beat sound"},
                 {SoundPage::kSetClick, SoundSlot::kClick, "Select click sound"}};
    for (const Case& c : cases) {
        // Sounds set by the case before are still stored, so they are cleared here; otherwise the
        // check that the other two slots are empty would fail from the second case on.
        UseDefaultSounds();
        const QString own = UsableSound(std::string("own-") + c.title + ".wav");
        QString title;
        OptionsSheet sheet(*engine, OptionsSheet::kSoundPage);
        Run(sheet, [&](OptionsSheet& s) {
            AnswerFileDialog(own, &title);
            Click(s, c.button);
            Press(s, kIdOk);
        });
        EXPECT_EQ(title.toStdString(), c.title);
        const SoundFileSet files = ReadCurrentSounds();
        // Looks at all three slots and not just the one that was set, so a button that also
        // changed another sound would be caught.
        for (SoundSlot slot : {SoundSlot::kAccent, SoundSlot::kBeat, SoundSlot::kClick}) {
            EXPECT_EQ(Utf8FromUtf16(files.File(slot)), slot == c.slot ? Path(own) : "") << c.title;
        }
    }
}

TEST_F(SoundPageTest, ARefusedFileChangesNothing) {
    const QString tooLong = LongSound("long.wav");
    test::QuestionSeen question;
    bool enabledAfter = true;
    OptionsSheet sheet(*engine, OptionsSheet::kSoundPage);
    Run(sheet, [&](OptionsSheet& s) {
        // The question comes up while the file is being chosen, so its answer has to be arranged
        // before the click that starts the choice.
        test::AnswerQuestion("Cancel", question);
        SetSound(s, SoundPage::kSetBeat, tooLong);
        enabledAfter = Button(s, SoundPage::kUseDefault)->isEnabled();
        Press(s, kIdCancel);
    });
    EXPECT_TRUE(question.shown);
    EXPECT_FALSE(enabledAfter);
    EXPECT_EQ(Current(SoundSlot::kBeat), "");
}

// A full disk refuses the record of the current sounds: the page says so and shows nothing as
// changed that was not stored.
TEST_F(SoundPageTest, ASoundChoiceTheDiskRefusesIsReportedAndNotShownAsMade) {
    const QString accent = UsableSound("accent-own.wav");
    test::QuestionSeen chooseWarning;
    test::QuestionSeen defaultWarning;
    bool enabledAfterChoosing = true;
    bool enabledAfterDefault = false;
    // The user's beat has to be stored before the disk is made full, since the same write would be
    // refused afterwards.
    SetCurrentSound(SoundSlot::kBeat, CoreText(accent));
    OptionsSheet sheet(*engine, OptionsSheet::kSoundPage);
    Run(sheet, [&](OptionsSheet& s) {
        // The full disk lasts until the end of this lambda, so the calls made after the run can
        // store again.
        const test::ScopedFullDisk full;
        UseDefaultSounds();  // nothing stored: the beat stays the user's own
        test::AnswerQuestion("OK", defaultWarning);
        Click(s, SoundPage::kUseDefault);
        enabledAfterDefault = Button(s, SoundPage::kUseDefault)->isEnabled();
        Press(s, kIdCancel);
    });
    EXPECT_TRUE(defaultWarning.shown);
    EXPECT_EQ(defaultWarning.title, "Tactivo Options");
    EXPECT_TRUE(defaultWarning.text.contains("could not be saved")) << defaultWarning.text.toStdString();
    // The beat is still the user's own because the defaults were not stored, so the button that
    // returns to them has to stay enabled.
    EXPECT_TRUE(enabledAfterDefault);
    EXPECT_EQ(Current(SoundSlot::kBeat), Path(accent));

    // Back to no user sounds, now that writing works again. The button is therefore disabled at
    // the start of the next run, and a refused choice must leave it so.
    UseDefaultSounds();
    OptionsSheet again(*engine, OptionsSheet::kSoundPage);
    Run(again, [&](OptionsSheet& s) {
        const test::ScopedFullDisk full;
        test::AnswerQuestion("OK", chooseWarning);
        SetSound(s, SoundPage::kSetAccent, accent);
        enabledAfterChoosing = Button(s, SoundPage::kUseDefault)->isEnabled();
        Press(s, kIdCancel);
    });
    EXPECT_TRUE(chooseWarning.shown);
    EXPECT_FALSE(enabledAfterChoosing);
    EXPECT_EQ(Current(SoundSlot::kAccent), "");
}

TEST_F(SoundPageTest, ALoadedSchemeIsAppliedByOkOnlyAndOverridesSoundsSetMeanwhile) {
    const QString a = UsableSound("a.wav"), b = UsableSound("b.wav"), c = UsableSound("c.wav");
    const QString own = UsableSound("own.wav");
    ASSERT_TRUE(SaveSoundScheme(u"", u"Rock", SoundFileSet{CoreText(a), CoreText(b), CoreText(c)}).Accepted());

    OptionsSheet cancelled(*engine, OptionsSheet::kSoundPage);
    Run(cancelled, [&](OptionsSheet& s) {
        // The pick is only held by the page as a pending name, and Cancel drops it, so the three
        // slots are still empty after this run.
        LoadScheme(s, 0);
        EXPECT_FALSE(s.Sound().PendingSchemeName().isEmpty());
        Press(s, kIdCancel);
    });
    for (SoundSlot slot : {SoundSlot::kAccent, SoundSlot::kBeat, SoundSlot::kClick}) EXPECT_EQ(Current(slot), "");

    OptionsSheet sheet(*engine, OptionsSheet::kSoundPage);
    Run(sheet, [&](OptionsSheet& s) {
        LoadScheme(s, 0);
        // The beat is stored as own.wav at once, after the scheme was picked. OK then applies the
        // whole scheme, and the beat ends as b.wav even though own.wav was the later choice.
        SetSound(s, SoundPage::kSetBeat, own);
        EXPECT_EQ(Current(SoundSlot::kBeat), Path(own));
        Press(s, kIdOk);
    });
    EXPECT_EQ(Current(SoundSlot::kAccent), Path(a));
    EXPECT_EQ(Current(SoundSlot::kBeat), Path(b));
    EXPECT_EQ(Current(SoundSlot::kClick), Path(c));
    EXPECT_EQ(Utf8FromUtf16(engine->SoundPath(SoundSlot::kBeat)), Path(b));
}

TEST_F(SoundPageTest, ClosingTheSchemeListWithoutAPickForgetsAnEarlierPick) {
    const QString a = UsableSound("a.wav");
    ASSERT_TRUE(SaveSoundScheme(u"", u"Rock", SoundFileSet{CoreText(a), u"", u""}).Accepted());
    OptionsSheet sheet(*engine, OptionsSheet::kSoundPage);
    Run(sheet, [&](OptionsSheet& s) {
        LoadScheme(s, 0);
        // Closing the list without a pick clears the pending name left by the first call. If it
        // stayed, OK would set the accent to a.wav.
        LoadScheme(s, -1);
        EXPECT_TRUE(s.Sound().PendingSchemeName().isEmpty());
        Press(s, kIdOk);
    });
    EXPECT_EQ(Current(SoundSlot::kAccent), "");
}

TEST_F(SoundPageTest, ASchemeDeletedBeforeOkChangesNothing) {
    const QString a = UsableSound("a.wav"), own = UsableSound("own.wav");
    const SaveResult saved = SaveSoundScheme(u"", u"Rock", SoundFileSet{CoreText(a), u"", u""});
    ASSERT_TRUE(saved.Accepted());
    OptionsSheet sheet(*engine, OptionsSheet::kSoundPage);
    Run(sheet, [&](OptionsSheet& s) {
        SetSound(s, SoundPage::kSetClick, own);
        LoadScheme(s, 0);
        // Removes the scheme's file, named after its record, while the page still holds the pick.
        // OK then has nothing to load and must leave the click set above as it is.
        std::filesystem::remove(SoundSchemeFolder() / (Utf8FromUtf16(saved.recordName) + ".dat"));
        Press(s, kIdOk);
    });
    EXPECT_EQ(Current(SoundSlot::kAccent), "");
    EXPECT_EQ(Current(SoundSlot::kClick), Path(own));
}

TEST_F(SoundPageTest, SaveStoresANewSchemeFromAnEmptyDialog) {
    std::vector<std::string> fieldsAtStart;
    OptionsSheet sheet(*engine, OptionsSheet::kSoundPage);
    Run(sheet, [&](OptionsSheet& s) {
        WhenModal<QDialog>([&](QDialog& window) {
            auto* dialog = dynamic_cast<SoundSchemeDialog*>(LDialog::FromWidget(&window));
            ASSERT_NE(dialog, nullptr);
            // The fields are copied before the name is filled in, so the comparison after the run
            // sees the dialog as it opened.
            for (QLineEdit* field : {dialog->NameEdit(), dialog->AccentEdit(), dialog->BeatEdit(), dialog->ClickEdit()})
                fieldsAtStart.push_back(field->text().toStdString());
            dialog->NameEdit()->setText("Quiet");
            dialog->SendCommand(kIdOk);
        });
        Click(s, SoundPage::kSaveScheme);
        // The scheme is saved when its own dialog is accepted, so cancelling the sheet afterwards
        // does not remove it.
        Press(s, kIdCancel);
    });
    EXPECT_EQ(fieldsAtStart, (std::vector<std::string>{"", "", "", ""}));
    const std::vector<SoundSchemeSummary> schemes = ListSoundSchemes();
    ASSERT_EQ(schemes.size(), 1u);
    EXPECT_EQ(Utf8FromUtf16(schemes[0].name), "Quiet");
    EXPECT_EQ(Utf8FromUtf16(schemes[0].files.beat), "");
}

TEST_F(SoundPageTest, TheNextBeatPlaysAtTheLevelStoredByOk) {
    const QString beat = UsableSound("steady-beat.wav", 4096);
    SetCurrentSound(SoundSlot::kBeat, CoreText(beat));
    OptionsSheet sheet(*engine, OptionsSheet::kSoundPage);
    Run(sheet, [&](OptionsSheet& s) {
        TypeLevel(s, SoundSlot::kBeat, "-6dB");
        Press(s, kIdOk);
    });

    // Beat 0 of measure "4" is the accent; beat 1 is the beat sound.
    LClickTrackSource track(engine->Rhythm());
    const std::int32_t beatStart = engine->Rhythm().samplesPerBeat;
    const std::int32_t beatFrames = kRate / 10;
    const auto channels = static_cast<std::size_t>(track.Channels());
    // Reading starts at the first beat, so the buffer must hold that whole beat plus the 100 ms of
    // the second one, with one sample for each channel of a frame.
    std::vector<Sample> out(static_cast<std::size_t>(beatStart + beatFrames) * channels);
    track.Read(out.data(), beatStart + beatFrames);

    // Repeats the level calculation in whole numbers. -6 dB is a factor of about 0.5012, which is
    // 8408526 with 24 fraction bits; dropping 15 of them leaves 256 with 9 fraction bits, exactly
    // one half.
    const auto gain824 = static_cast<std::int64_t>(std::pow(10.0, -6 * 0.05) * 16777216.0 + 0.5);
    const auto q9 = static_cast<Sample>(gain824 >> 15);
    // 4096 << 4 is 65536, times 256 is 16777216, and shifting right by 9 gives 32768. The file
    // holds one steady value, so each frame of the beat must equal this.
    const Sample expected = ((4096 << 4) * q9) >> 9;
    for (std::int32_t frame = beatStart; frame < beatStart + beatFrames; ++frame) {
        // Compares the first channel of each frame, and stops at the first difference instead of
        // reporting thousands of them.
        ASSERT_EQ(out[static_cast<std::size_t>(frame) * channels], expected) << "frame " << frame;
    }
}

}  // namespace
}  // namespace tactivo

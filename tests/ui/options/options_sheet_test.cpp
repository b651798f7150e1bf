/*
 * Drives the options sheet as a user would and checks what the controls show and which settings
 * are left afterwards. A test writes the settings it needs and then calls Run, which queues the
 * given actions on a zero timer and enters the sheet; the actions must end by closing it, through
 * OK, Cancel or a key, for Run to return. Only then does the test read the stored values or the
 * recorded pages. Sheets within one test share the settings, so a later sheet starts from what an
 * earlier one stored.
 */
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDialog>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <set>
#include <string>
#include <vector>

#include "settings/settings_store.h"
#include "ui/framework/hyperlink_label.h"
#include "ui/maker/companion_programs.h"
#include "ui/options/db_edit.h"
#include "ui/options/options_sheet_fixture.h"

namespace tactivo {
namespace {

using test::OptionsSheetFixture;

// Keeps a missing value apart from an empty one: a failed read gives "(none)", a value stored as
// empty text gives "". The tests need both, since a vanished device is stored as empty while a
// cancelled level must not be written.
std::string Stored(std::u16string_view subkey, std::u16string_view value) {
    std::u16string text;
    if (!ReadSettingText(subkey, value, u"", text)) return "(none)";
    return QString::fromStdU16String(text).toStdString();
}

// googletest builds a new fixture for each test, so settings and devices do not carry over between
// tests, only between the cases looped over inside one.
class OptionsSheetTest : public OptionsSheetFixture {
protected:
    // Replaces the level control's text as the user would.
    static void Type(LDBEdit* level, const char* text) {
        // With the whole text selected, the first key replaces it; otherwise the keys would be
        // added to the text already there, such as "0dB".
        level->TextBox()->selectAll();
        QTest::keyClicks(level->TextBox(), QString::fromLatin1(text));
    }
};

// Pages are made on demand: all three tabs are there from the start, but a page's Window() stays
// null until that page is shown.
TEST_F(OptionsSheetTest, OpensOnTheAskedPageAndMakesOnlyThatOne) {
    struct Case {
        OptionsSheet::PageIndex start;
        const char* tab;
    } cases[] = {{OptionsSheet::kGeneralPage, "General"},
                 {OptionsSheet::kSoundPage, "Sound"},
                 {OptionsSheet::kStudioPage, "Studio"}};
    for (const Case& c : cases) {
        OptionsSheet sheet(*engine, c.start);
        Run(sheet, [&](OptionsSheet& s) {
            EXPECT_EQ(s.Window()->windowTitle().toStdString(), "Tactivo Options");
            ASSERT_EQ(s.Tabs()->count(), 3);
            EXPECT_EQ(s.Tabs()->tabText(0).toStdString(), "General");
            EXPECT_EQ(s.Tabs()->tabText(1).toStdString(), "Sound");
            EXPECT_EQ(s.Tabs()->tabText(2).toStdString(), "Studio");
            EXPECT_EQ(s.Tabs()->tabText(s.Tabs()->currentIndex()).toStdString(), c.tab);
            EXPECT_EQ(s.CurrentPage(), c.start);
            // Each line compares two truths, so it fails both for a missing start page and for a
            // page made too early. Starting on Sound, for example, General and Studio must be null
            // and Sound must not.
            EXPECT_EQ(s.General().Window() != nullptr, c.start == OptionsSheet::kGeneralPage);
            EXPECT_EQ(s.Sound().Window() != nullptr, c.start == OptionsSheet::kSoundPage);
            EXPECT_EQ(s.Studio().Window() != nullptr, c.start == OptionsSheet::kStudioPage);
            // OK, Cancel and Help, and no Apply.
            std::set<std::string> texts;
            // The texts go into a set because the order of buttons in a QDialogButtonBox depends
            // on the platform's style.
            for (QAbstractButton* button : s.Window()->findChild<QDialogButtonBox*>()->buttons())
                texts.insert(button->text().toStdString());
            EXPECT_EQ(texts, (std::set<std::string>{"OK", "Cancel", "Help"}));
            EXPECT_NE(SheetButton(s, kIdHelp), nullptr);
            Press(s, kIdCancel);
        });
    }
}

// Help leaves the sheet open, so one run can press it on each page in turn; the pages are recorded
// in the order of the presses.
TEST_F(OptionsSheetTest, HelpOpensThePageInFront) {
    OptionsSheet sheet(*engine, OptionsSheet::kGeneralPage);
    Run(sheet, [&](OptionsSheet& s) {
        Press(s, kIdHelp);
        s.ShowPage(OptionsSheet::kSoundPage);
        Press(s, kIdHelp);
        s.ShowPage(OptionsSheet::kStudioPage);
        Press(s, kIdHelp);
        Press(s, kIdCancel);
    });
    // An assertion, because the lines below index the list and would read past its end if a page
    // were missing.
    ASSERT_EQ(urls.urls.size(), 3u);
    EXPECT_TRUE(urls.urls[0].toString().contains("general")) << urls.urls[0].toString().toStdString();
    EXPECT_TRUE(urls.urls[1].toString().contains("sound")) << urls.urls[1].toString().toStdString();
    EXPECT_TRUE(urls.urls[2].toString().contains("studio")) << urls.urls[2].toString().toStdString();
}

// The key goes to the device list, a control inside the page, so the test also covers its way up
// from there to the sheet. Run's result is the id of the button the key stands for.
TEST_F(OptionsSheetTest, EscapeInAPageCancelsTheSheetAndEnterPressesOk) {
    struct Case {
        Qt::Key key;
        int result;
    } cases[] = {{Qt::Key_Escape, kIdCancel}, {Qt::Key_Return, kIdOk}};
    for (const Case& c : cases) {
        OptionsSheet sheet(*engine, OptionsSheet::kGeneralPage);
        const int result = Run(sheet, [&](OptionsSheet& s) {
            // No button is pressed here: the key itself has to close the sheet.
            QTest::keyClick(s.General().DeviceList(), c.key);
        });
        EXPECT_EQ(result, c.result) << c.key;
    }
}

// The General page.

TEST_F(OptionsSheetTest, DeviceListShowsTheDefaultThenEveryDeviceWithTheStoredOneChosen) {
    // The setting carries the tag "[MME] " while the list shows the bare name. Entry 0 is the
    // default, so the second device, USB Headset, is entry 2. An empty setting and a device that
    // is not present, Old Card, both select entry 0.
    struct Case {
        const char16_t* stored;
        int selected;
    } cases[] = {{u"", 0}, {u"[MME] USB Headset", 2}, {u"[MME] Speakers", 1}, {u"[MME] Old Card", 0}};
    for (const Case& c : cases) {
        WriteSettingText(u"Settings", u"SoundOutDevice", c.stored);
        OptionsSheet sheet(*engine, OptionsSheet::kGeneralPage);
        Run(sheet, [&](OptionsSheet& s) {
            QComboBox* list = s.General().DeviceList();
            std::vector<std::string> entries;
            for (int i = 0; i < list->count(); ++i) entries.push_back(list->itemText(i).toStdString());
            EXPECT_EQ(entries, (std::vector<std::string>{"Default Playback Device", "Speakers", "USB Headset"}));
            EXPECT_EQ(list->currentIndex(), c.selected) << QString::fromUtf16(c.stored).toStdString();
            Press(s, kIdCancel);
        });
    }
}

TEST_F(OptionsSheetTest, OkStoresTheChosenDeviceInItsSettingForm) {
    // Choosing the default stores its name with the tag too, not an empty text. The empty form is
    // what a device missing at OK leaves.
    struct Case {
        int entry;
        const char* stored;
    } cases[] = {{0, "[MME] Default Playback Device"}, {1, "[MME] Speakers"}, {2, "[MME] USB Headset"}};
    for (const Case& c : cases) {
        OptionsSheet sheet(*engine, OptionsSheet::kGeneralPage);
        Run(sheet, [&](OptionsSheet& s) {
            s.General().DeviceList()->setCurrentIndex(c.entry);
            Press(s, kIdOk);
        });
        EXPECT_EQ(Stored(u"Settings", u"SoundOutDevice"), c.stored);
    }
}

// A JACK entry already has its tag in the device name, so the list shows it with the tag and OK
// stores it as it is, without putting "[MME] " in front.
TEST_F(OptionsSheetTest, AJackServerIsListedAndStoredUnderItsOwnTag) {
    layer.SetDeviceNames({"Speakers", "[JACK] default", "USB Headset"});
    layer.RefreshDevices();
    WriteSettingText(u"Settings", u"SoundOutDevice", u"[JACK] default");
    OptionsSheet sheet(*engine, OptionsSheet::kGeneralPage);
    Run(sheet, [&](OptionsSheet& s) {
        QComboBox* list = s.General().DeviceList();
        // The default plus three devices. Entry 1 is therefore Speakers and entry 2 the JACK
        // server.
        ASSERT_EQ(list->count(), 4);
        EXPECT_EQ(list->currentText().toStdString(), "[JACK] default");
        list->setCurrentIndex(1);
        Press(s, kIdOk);
    });
    EXPECT_EQ(Stored(u"Settings", u"SoundOutDevice"), "[MME] Speakers");
    // The first run moved the setting to Speakers, so finding the JACK name at the end proves that
    // this second OK wrote it.
    OptionsSheet again(*engine, OptionsSheet::kGeneralPage);
    Run(again, [&](OptionsSheet& s) {
        s.General().DeviceList()->setCurrentIndex(2);
        Press(s, kIdOk);
    });
    EXPECT_EQ(Stored(u"Settings", u"SoundOutDevice"), "[JACK] default");
}

// Both runs start from Speakers as the stored device and choose USB Headset; they differ in how
// the sheet is closed and in whether the device is still there.
TEST_F(OptionsSheetTest, DeviceGoneBeforeOkIsStoredEmptyAndCancelStoresNoDevice) {
    WriteSettingText(u"Settings", u"SoundOutDevice", u"[MME] Speakers");
    OptionsSheet cancelled(*engine, OptionsSheet::kGeneralPage);
    Run(cancelled, [&](OptionsSheet& s) {
        s.General().DeviceList()->setCurrentIndex(2);
        Press(s, kIdCancel);
    });
    EXPECT_EQ(Stored(u"Settings", u"SoundOutDevice"), "[MME] Speakers");

    OptionsSheet sheet(*engine, OptionsSheet::kGeneralPage);
    Run(sheet, [&](OptionsSheet& s) {
        s.General().DeviceList()->setCurrentIndex(2);
        // The device disappears while the sheet is up and its entry is still selected. OK then
        // stores an empty text; it neither keeps the old Speakers nor writes the name of the
        // missing device.
        layer.SetDeviceNames({"Speakers"});
        Press(s, kIdOk);
    });
    EXPECT_EQ(Stored(u"Settings", u"SoundOutDevice"), "");
}

TEST_F(OptionsSheetTest, OkWithoutShowingTheSoundPageLeavesTheLevelsUntouched) {
    // Values the Sound page would rewrite (limited or reduced to 8 bits) if it stored them.
    WriteSettingText(u"Sound", u"AccentVolume", u"20");
    WriteSettingText(u"Sound", u"BeatVolume", u"250");
    // As a number this is within the limits, but writing it back as one would lose the leading
    // zeros, so even a harmless-looking rewrite would show.
    WriteSettingText(u"Sound", u"ClickVolume", u"007");
    OptionsSheet sheet(*engine, OptionsSheet::kGeneralPage);
    Run(sheet, [&](OptionsSheet& s) {
        s.General().DeviceList()->setCurrentIndex(1);
        Press(s, kIdOk);
    });
    EXPECT_EQ(Stored(u"Settings", u"SoundOutDevice"), "[MME] Speakers");
    EXPECT_EQ(Stored(u"Sound", u"AccentVolume"), "20");
    EXPECT_EQ(Stored(u"Sound", u"BeatVolume"), "250");
    EXPECT_EQ(Stored(u"Sound", u"ClickVolume"), "007");
}

// The counterpart for the General page. Old Card is not among the devices, so the page would have
// shown the default and OK would have replaced the stored name.
TEST_F(OptionsSheetTest, OkWithoutShowingTheGeneralPageLeavesTheDeviceUntouched) {
    WriteSettingText(u"Settings", u"SoundOutDevice", u"[MME] Old Card");
    OptionsSheet sheet(*engine, OptionsSheet::kSoundPage);
    Run(sheet, [&](OptionsSheet& s) { Press(s, kIdOk); });
    EXPECT_EQ(Stored(u"Settings", u"SoundOutDevice"), "[MME] Old Card");
    // No level was stored before, so this "0" shows that OK did store the page that was open, and
    // that the device was left alone for want of its page.
    EXPECT_EQ(Stored(u"Sound", u"AccentVolume"), "0");
}

// The Sound page's levels.

TEST_F(OptionsSheetTest, StoredLevelsShowLimitedAndOkStoresWhatIsShown) {
    // A stored number is first taken as a signed 8-bit value and then held to -36 to 12. So 250
    // becomes 250 - 256 = -6, which is in range, while 20 is cut to 12 and -50 raised to -36.
    // Empty text counts as 0, and -36 is the lower limit itself. OK stores the plain number,
    // without "dB" or a plus sign.
    struct Case {
        const char16_t* stored;
        const char* shown;
        const char* storedAfterOk;
    } cases[] = {
        {u"20", "+12dB", "12"}, {u"250", "-6dB", "-6"}, {u"-50", "-36dB", "-36"},
        {u"", "0dB", "0"},      {u"-36", "-36dB", "-36"},
    };
    for (const Case& c : cases) {
        WriteSettingText(u"Sound", u"AccentVolume", c.stored);
        OptionsSheet sheet(*engine, OptionsSheet::kSoundPage);
        Run(sheet, [&](OptionsSheet& s) {
            LDBEdit* accent = s.Sound().Level(SoundSlot::kAccent);
            EXPECT_EQ(accent->Maximum(), 12);
            EXPECT_EQ(accent->Minimum(), -36);
            EXPECT_EQ(accent->TextBox()->text().toStdString(), c.shown);
            Press(s, kIdOk);
        });
        EXPECT_EQ(Stored(u"Sound", u"AccentVolume"), c.storedAfterOk)
            << QString::fromUtf16(c.stored).toStdString();
    }
}

TEST_F(OptionsSheetTest, LevelsTypedAreStoredByOkOnlyAndEachInItsOwnValue) {
    // Three different levels, so that a value stored under another slot's name would be noticed.
    // The beat is typed without "dB" and the others with it; both forms are accepted.
    struct Case {
        int button;
        const char* accent;
        const char* beat;
        const char* click;
    } cases[] = {{kIdCancel, "(none)", "(none)", "(none)"},
                 {kIdOk, "-3", "5", "-20"}};
    for (const Case& c : cases) {
        // Clears the levels before each case, so that "(none)" after Cancel means nothing was
        // written, whatever the order of the cases.
        for (const char16_t* value : {u"AccentVolume", u"BeatVolume", u"ClickVolume"})
            DeleteSettingValue(u"Sound", value);
        OptionsSheet sheet(*engine, OptionsSheet::kSoundPage);
        Run(sheet, [&](OptionsSheet& s) {
            Type(s.Sound().Level(SoundSlot::kAccent), "-3dB");
            Type(s.Sound().Level(SoundSlot::kBeat), "5");
            Type(s.Sound().Level(SoundSlot::kClick), "-20dB");
            Press(s, c.button);
        });
        EXPECT_EQ(Stored(u"Sound", u"AccentVolume"), c.accent);
        EXPECT_EQ(Stored(u"Sound", u"BeatVolume"), c.beat);
        EXPECT_EQ(Stored(u"Sound", u"ClickVolume"), c.click);
    }
}

// Companion editor.

// The Studio page.

TEST_F(OptionsSheetTest, StudioPageShowsTheStoredChoicesAndOkStoresWhatIsShown) {
    // Only these two values are stored; the other controls must show their defaults, "tactivo" as
    // the client name and the three remaining boxes unchecked.
    WriteSettingText(u"Settings", u"JackConnect", u"none");
    WriteSettingText(u"Settings", u"ResampleSounds", u"1");
    OptionsSheet sheet(*engine, OptionsSheet::kStudioPage);
    Run(sheet, [&](OptionsSheet& s) {
        StudioPage& studio = s.Studio();
        EXPECT_EQ(studio.ClientName()->text().toStdString(), "tactivo");
        EXPECT_EQ(studio.Connections()->text().toStdString(), "none");
        EXPECT_TRUE(studio.Resample()->isChecked());
        EXPECT_FALSE(studio.FollowTransport()->isChecked());
        EXPECT_FALSE(studio.Master()->isChecked());
        EXPECT_FALSE(studio.Midi()->isChecked());
        // The blanks around the name are dropped on storing, giving "click", while the blank
        // inside the connection text below must survive.
        studio.ClientName()->setText(QStringLiteral(" click "));
        studio.Connections()->setText(QStringLiteral("ardour:Click/audio_in 1"));
        // Unchecking has to store "0" over the existing "1"; the value is not removed.
        studio.Resample()->setChecked(false);
        studio.FollowTransport()->setChecked(true);
        studio.Master()->setChecked(true);
        studio.Midi()->setChecked(true);
        Press(s, kIdOk);
    });
    EXPECT_EQ(Stored(u"Settings", u"JackClientName"), "click");
    EXPECT_EQ(Stored(u"Settings", u"JackConnect"), "ardour:Click/audio_in 1");
    EXPECT_EQ(Stored(u"Settings", u"ResampleSounds"), "0");
    EXPECT_EQ(Stored(u"Settings", u"JackTransport"), "1");
    EXPECT_EQ(Stored(u"Settings", u"JackMaster"), "1");
    EXPECT_EQ(Stored(u"Settings", u"JackMidi"), "1");
    // A fresh sheet reads the boxes back from the settings, which shows that the stored form is
    // also the one the page understands.
    OptionsSheet again(*engine, OptionsSheet::kStudioPage);
    Run(again, [&](OptionsSheet& s) {
        EXPECT_TRUE(s.Studio().FollowTransport()->isChecked());
        EXPECT_TRUE(s.Studio().Master()->isChecked());
        EXPECT_TRUE(s.Studio().Midi()->isChecked());
        Press(s, kIdCancel);
    });

    // Each box is set to the opposite of its stored value before Cancel, so a write of any of the
    // three would change what is read below.
    OptionsSheet cancelled(*engine, OptionsSheet::kStudioPage);
    Run(cancelled, [&](OptionsSheet& s) {
        EXPECT_TRUE(s.Studio().Midi()->isChecked());
        s.Studio().Resample()->setChecked(true);
        s.Studio().Midi()->setChecked(false);
        s.Studio().FollowTransport()->setChecked(false);
        Press(s, kIdCancel);
    });
    EXPECT_EQ(Stored(u"Settings", u"ResampleSounds"), "0");
    EXPECT_EQ(Stored(u"Settings", u"JackMidi"), "1");
    EXPECT_EQ(Stored(u"Settings", u"JackTransport"), "1");
}

// The address comes from the Links settings, so it is written before the sheet runs and every
// recorded page must equal it.
TEST_F(OptionsSheetTest, SonaroLinkOpensItsPageFromTheLinksSettings) {
    WriteSettingText(u"Links", u"SonaroPage", u"https://sonaro.example/home");
    OptionsSheet sheet(*engine, OptionsSheet::kSoundPage);
    Run(sheet, [&](OptionsSheet& s) {
        HyperlinkLabel* link = s.Sound().SonaroLink();
        EXPECT_EQ(link->text().toStdString(), "Sonaro Home Page");
        EXPECT_TRUE(link->font().underline());
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
            QTest::mouseClick(link, button, {}, QPoint(3, link->height() / 2));
        Press(s, kIdCancel);
    });
    // The left and the right button open the page; the middle one does nothing.
    ASSERT_EQ(urls.urls.size(), 2u);
    for (const QUrl& url : urls.urls) EXPECT_EQ(url.toString().toStdString(), "https://sonaro.example/home");
}

TEST_F(OptionsSheetTest, LaunchSonaroStartsTheEditorWithoutAFile) {
    struct Started {
        QString program;
        QStringList arguments;
    };
    std::vector<Started> started;
    const ProcessStarter previous = SetProcessStarter([&](const QString& program, const QStringList& arguments) {
        started.push_back({program, arguments});
        return true;
    });
    WriteSettingText(u"Companions", u"SonaroCommand", u"/bin/true");
    OptionsSheet sheet(*engine, OptionsSheet::kSoundPage);
    Run(sheet, [&](OptionsSheet& s) {
        // Launching leaves the sheet open, hence the Cancel that follows.
        QTest::mouseClick(s.Sound().Button(SoundPage::kSonaroButton), Qt::LeftButton);
        Press(s, kIdCancel);
    });
    // Puts the earlier starter back before the first assertion that could leave the test, so later
    // tests do not call into a list that is gone.
    SetProcessStarter(previous);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program.toStdString(), "/bin/true");
    EXPECT_TRUE(started[0].arguments.isEmpty());
}

}  // namespace
}  // namespace tactivo

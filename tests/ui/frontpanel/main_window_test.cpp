/*
 * Runs the main window with a working engine and checks that the two stay in step: input to the
 * controls must reach the engine and the settings, and engine changes must come back to the
 * controls. Time has two sources. Delays such as the 200 ms for a typed tempo run on the manual
 * clock and move only when a test advances the loop, while the player works on threads of its own
 * and needs real waiting. Tests prepare stored settings before opening the window, and arm the
 * answer to a modal box before the command that raises it, since that command blocks until the box
 * closes.
 */
#include "ui/frontpanel/main_window.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "audio/fake_wave_out.h"
#include "audio/silent_wave_out.h"
#include "audio/sound_out_setting.h"
#include "base/product_version.h"
#include "engine/metronome_engine.h"
#include "settings/data_folder.h"
#include "settings/settings_store.h"
#include "ui/framework/command_bridge.h"
#include "ui/framework/key_router.h"
#include "ui/frontpanel/beat_panel.h"
#include "ui/frontpanel/companion_offers.h"
#include "ui/frontpanel/front_panel_fixture.h"
#include "ui/frontpanel/tempo_marking_list.h"
#include "ui/frontpanel/tempo_panel.h"
#include "ui/frontpanel/up_down_control.h"
#include "ui/frontpanel/volume_control.h"
#include "ui/options/options_sheet.h"
#include "ui/presets/modal_driver.h"

namespace tactivo {
namespace {

using namespace frontpanel;

struct FrontPanel : test::FrontPanelFixture {
    // Opening is left to the tests, because many of them must first store settings, break a sound
    // file or replace the output layer.
    void SetUp() override { KeyRouter::Install(); }

    void Open() {
        FrontPanelFixture::Open();
        // Window() is null once the window has closed.
        if (window->Window()) window->Window()->show();
    }

    // The player reports from its own threads through the engine's queue.
    void LetThePlayerReport() {
        // Each round delivers what the player has queued, lets Qt handle it, and then gives the
        // player's threads 2 ms of real time, about 100 ms in all. The tests call this after play
        // and stop before they look at the state.
        for (int i = 0; i < 50; ++i) {
            loop.RunPending();
            QCoreApplication::processEvents();
            QTest::qWait(2);
        }
    }

    // A command may have both a menu item and a button, and they must agree: one disabled action
    // is enough for false. A command that no action sends fails the test instead of passing as
    // disabled.
    bool CommandEnabled(int command) const {
        bool found = false;
        bool enabled = true;
        for (QAction* action : window->Window()->findChildren<QAction*>()) {
            if (ActionCommand(*action) != command) continue;
            found = true;
            enabled = enabled && action->isEnabled();
        }
        EXPECT_TRUE(found) << "no menu item or button for " << command;
        return found && enabled;
    }

    // The keys go in at the cursor one by one, after what the box already holds, whereas setText
    // replaces the whole text.
    void Type(const QString& keys) { QTest::keyClicks(window->TempoBox(), keys); }
};

TEST_F(FrontPanel, OpensWithTheDefaultsWhenNothingIsStored) {
    Open();
    EXPECT_EQ(window->TempoBox()->text(), "92");
    EXPECT_EQ(window->Tempo()->Tempo(), 92);
    EXPECT_EQ(window->MeasureList()->currentText(), "4");
    // Indexes count from zero, so the entry that reads 4 is at index 3.
    EXPECT_EQ(window->MeasureList()->currentIndex(), 3);
    EXPECT_EQ(window->SubdivisionList()->currentText(), "None");
    EXPECT_EQ(window->Volume()->Trackbar()->value(), 100);
    EXPECT_TRUE(CommandEnabled(kPlay));
    EXPECT_FALSE(CommandEnabled(kStop));
    EXPECT_FALSE(window->IsShowingPlaying());
    EXPECT_EQ(window->MeasureList()->count(), 12);
    EXPECT_EQ(window->SubdivisionList()->count(), 8);
    EXPECT_EQ(window->MarkingList()->topLevelItemCount(), 8);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(FrontPanel, TheWindowCommandsAreEnabled) {
    Open();
    for (int command : {kSave, kLoad, kSounds, kOptions, kSoundLibrary})
        EXPECT_TRUE(CommandEnabled(command)) << command;
}

TEST_F(FrontPanel, AnimateBeatBallIsOnAtFirstAndTheChoiceIsKept) {
    // Looks the item up afresh on each call, because the window is destroyed and built again below
    // and its actions go with it.
    const auto animateItem = [this]() -> QAction* {
        for (QAction* action : window->Window()->findChildren<QAction*>()) {
            if (ActionCommand(*action) == kAnimateBeatBall) return action;
        }
        return nullptr;
    };
    Open();
    QAction* item = animateItem();
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isCheckable());
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(window->Beat()->Motion(), BallMotion::kSwing);

    item->trigger();
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(window->Beat()->Motion(), BallMotion::kStill);

    // The window refers to the engine, and Open replaces the engine first, so the old window has
    // to go before that. The settings folders belong to the fixture and outlive both, which is how
    // the choice can be found again.
    window.reset();
    Open();
    EXPECT_FALSE(animateItem()->isChecked()) << "kept for the next start";
    EXPECT_EQ(window->Beat()->Motion(), BallMotion::kStill);
    animateItem()->trigger();
    EXPECT_TRUE(animateItem()->isChecked());
    EXPECT_EQ(window->Beat()->Motion(), BallMotion::kSwing);
}

TEST_F(FrontPanel, SpaceInTheTempoBoxTogglesPlaybackWithoutTypingASpace) {
    Open();
    window->TempoBox()->setFocus();
    QTest::keyClick(window->TempoBox(), Qt::Key_Space);
    LetThePlayerReport();
    EXPECT_TRUE(engine->IsPlaying());
    EXPECT_TRUE(window->IsShowingPlaying());
    EXPECT_FALSE(CommandEnabled(kPlay));
    EXPECT_TRUE(CommandEnabled(kStop));
    // The key was used up as a command; had the box received it as well, its text would have
    // changed.
    EXPECT_EQ(window->TempoBox()->text(), "92");

    QTest::keyClick(window->TempoBox(), Qt::Key_Space);
    LetThePlayerReport();
    EXPECT_FALSE(engine->IsPlaying());
    EXPECT_FALSE(window->IsShowingPlaying());
    EXPECT_TRUE(CommandEnabled(kPlay));
    EXPECT_EQ(window->TempoBox()->text(), "92");
}

TEST_F(FrontPanel, TappingTAt500MsSetsTheTempoTo120AsATypedTempoWould) {
    Open();
    window->MeasureList()->setFocus();
    // Four taps leave three gaps of 500 ms, and 60000 / 500 = 120. The clock is moved directly
    // here, and the tempo reaches the engine only with the loop.Advance further down.
    for (int tap = 0; tap < 4; ++tap) {
        if (tap > 0) clock.Advance(500);
        QTest::keyClick(window->MeasureList(), Qt::Key_T);
    }
    EXPECT_EQ(window->TempoBox()->text(), "120");
    EXPECT_EQ(engine->GetTempo(), 92) << "applied 200 ms after the last tap, as typing is";
    loop.Advance(200);
    EXPECT_EQ(engine->GetTempo(), 120);

    // A pause starts afresh: one tap alone changes nothing.
    clock.Advance(2000);
    QTest::keyClick(window->TempoBox(), Qt::Key_T);
    EXPECT_EQ(window->TempoBox()->text(), "120");
}

TEST_F(FrontPanel, FunctionKeysPlayAndStop) {
    Open();
    QTest::keyClick(window->MeasureList(), Qt::Key_F9);
    LetThePlayerReport();
    EXPECT_TRUE(engine->IsPlaying());
    // A QComboBox opens its own list on F4, so the window has to take the key before the list gets
    // it.
    QTest::keyClick(window->MeasureList(), Qt::Key_F4);
    LetThePlayerReport();
    EXPECT_FALSE(engine->IsPlaying());
}

TEST_F(FrontPanel, MarkingRowPutsItsValueIntoTheBoxAndTheTempoFollowsAfter200Ms) {
    Open();
    window->MarkingList()->topLevelItem(4)->setSelected(true);  // "Moderato"
    EXPECT_EQ(window->TempoBox()->text(), "114");
    clock.Advance(0);
    // 199 ms and then 1 ms more test both sides of the 200 ms delay.
    loop.Advance(199);
    EXPECT_EQ(engine->GetTempo(), 92);
    loop.Advance(1);
    EXPECT_EQ(engine->GetTempo(), 114);
    EXPECT_EQ(window->Tempo()->Tempo(), 114);
    // The setting is written once the delayed tempo is applied.
    EXPECT_EQ(ReadSettingInt(u"Settings", u"Tempo", 0), 114);
}

TEST_F(FrontPanel, TypingASmallNumberIsLeftAloneWhileTheEngineClamps) {
    Open();
    window->TempoBox()->clear();
    Type("5");
    loop.Advance(200);
    EXPECT_EQ(engine->GetTempo(), 10);
    EXPECT_EQ(window->TempoBox()->text(), "5");
    // The box must still hold "5" here for the added digit to give 50. Had it been corrected to
    // the engine's 10, the same key would have made 100.
    Type("0");
    loop.Advance(200);
    EXPECT_EQ(engine->GetTempo(), 50);
    EXPECT_EQ(window->TempoBox()->text(), "50");
}

// One text typed into an emptied tempo box, with the outcome expected once the focus moves on. The
// window opens at 92, which is what an empty box falls back to.
struct LeftBoxCase {
    const char* typed;
    const char* shown;  // once the focus has left the box
    int tempo;
};

class TempoBoxLeft : public FrontPanel, public testing::WithParamInterface<LeftBoxCase> {};

TEST_P(TempoBoxLeft, ShowsTheTempoInForce) {
    const LeftBoxCase& c = GetParam();
    Open();
    // Qt gives a widget the keyboard focus only in an active window, and without focus in the box
    // there would be no loss of focus to test.
    window->Window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window->Window()));
    window->TempoBox()->setFocus();
    ASSERT_TRUE(window->TempoBox()->hasFocus());
    window->TempoBox()->clear();
    Type(QString::fromUtf8(c.typed));
    // The focus leaves before the 200 ms have passed, so the text checked next was corrected by
    // the loss of focus, not by the delay. The second check of the text shows that the delay, when
    // it ends, leaves it alone.
    window->MeasureList()->setFocus();
    EXPECT_EQ(window->TempoBox()->text().toStdString(), c.shown);
    loop.Advance(200);
    EXPECT_EQ(engine->GetTempo(), c.tempo);
    EXPECT_EQ(window->TempoBox()->text().toStdString(), c.shown);
}

// 5 and 0 are raised to the lower limit of 10, and 2800 ends at the upper limit of 280. Cases are
// named by index because the typed text can be empty, and a test name cannot.
INSTANTIATE_TEST_SUITE_P(Typed, TempoBoxLeft,
                         testing::Values(LeftBoxCase{"5", "10", 10}, LeftBoxCase{"0", "10", 10},
                                         LeftBoxCase{"", "92", 92}, LeftBoxCase{"50", "50", 50},
                                         LeftBoxCase{"2800", "280", 280}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(FrontPanel, AltAndTheUnderlinedLetterOpensEachMenu) {
    Open();
    window->Window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window->Window()));
    auto* bar = window->Window()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    const std::pair<Qt::Key, const char*> cases[] = {
        {Qt::Key_F, "&File"}, {Qt::Key_T, "&Tools"}, {Qt::Key_H, "&Help"}};
    for (const auto& [key, title] : cases) {
        SCOPED_TRACE(title);
        // The key goes to the tempo box, so the menus must open even while the user is in a text
        // field.
        QTest::keyClick(window->TempoBox(), key, Qt::AltModifier);
        QMenu* open = nullptr;
        for (QAction* menu : bar->actions()) {
            if (menu->menu() && menu->menu()->isVisible()) open = menu->menu();
        }
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(open->menuAction()->text().toStdString(), title);
        // An open menu takes the keyboard, so it is closed before the next letter is tried.
        open->close();
    }
}

TEST_F(FrontPanel, OutOfRangeTempoIsCorrectedInTheBox) {
    Open();
    // Unlike a number that is too small, this one is corrected while the user is still in the box:
    // further digits could only make it larger, never bring it into range.
    window->TempoBox()->setText("999");
    loop.Advance(200);
    EXPECT_EQ(engine->GetTempo(), 280);
    EXPECT_EQ(window->TempoBox()->text(), "280");
}

// The loop is not advanced, so the controls have to follow within the engine calls themselves.
// Volume -24 lies halfway along the trackbar, at 50.
TEST_F(FrontPanel, EngineChangesReachEveryControl) {
    Open();
    engine->SetTempo(150);
    engine->SetMeasure(6);
    engine->SetSubdivision(2);
    engine->SetVolume(-24);
    EXPECT_EQ(window->TempoBox()->text(), "150");
    EXPECT_EQ(window->Tempo()->Tempo(), 150);
    EXPECT_EQ(window->MeasureList()->currentIndex(), 6);
    EXPECT_EQ(window->SubdivisionList()->currentIndex(), 2);
    EXPECT_EQ(window->Volume()->Trackbar()->value(), 50);
}

TEST_F(FrontPanel, PickingListEntriesSetsMeasureAndSubdivision) {
    Open();
    window->MeasureList()->setCurrentIndex(5);
    // setCurrentIndex does not emit activated, which Qt reserves for a choice made by the user, so
    // the test emits it.
    emit window->MeasureList()->activated(5);
    window->SubdivisionList()->setCurrentIndex(3);
    emit window->SubdivisionList()->activated(3);
    EXPECT_EQ(engine->GetMeasure(), 5);
    EXPECT_EQ(engine->GetSubdivision(), 3);
    EXPECT_EQ(ReadSettingInt(u"Settings", u"Measure", -1), 5);
    EXPECT_EQ(ReadSettingInt(u"Settings", u"SubDiv", -1), 3);
}

// The audible cases fit 0.48 per position below 100: position 50 gives -24, and position 2 gives
// 98 * 0.48 = 47.04, stored as -47. Silence is stored as -127, apart from that scale.
TEST_F(FrontPanel, TrackbarStoresTheLevelAndItsBottomIsSilence) {
    Open();
    // The engine's answer places the trackbar: position 1 is silence too, shown at the bottom.
    struct { int position; int stored; int shown; } cases[] = {
        {50, -24, 50}, {0, -127, 0}, {1, -127, 0}, {2, -47, 2}, {100, 0, 100}};
    for (const auto& c : cases) {
        window->Volume()->Trackbar()->setValue(c.position);
        EXPECT_EQ(ReadSettingInt(u"Settings", u"Volume", 99), c.stored) << c.position;
        EXPECT_EQ(window->Volume()->Trackbar()->value(), c.shown) << c.position;
    }
}

TEST_F(FrontPanel, StoredSilenceShowsTheTrackbarAtTheBottom) {
    // Stored before Open, since the trackbar takes its first position while the window is being
    // set up.
    WriteSettingInt(u"Settings", u"Volume", -127);
    Open();
    EXPECT_EQ(window->Volume()->Trackbar()->value(), 0);
}

TEST_F(FrontPanel, SpeakerMutesAndRestores) {
    Open();
    // Position 75 is 25 below the top, which is stored as -12. Muting overwrites that stored level
    // with -127, so the second click has to bring the old one back from elsewhere.
    window->Volume()->Trackbar()->setValue(75);
    window->Volume()->Speaker()->click();
    EXPECT_EQ(ReadSettingInt(u"Settings", u"Volume", 99), -127);
    window->Volume()->Speaker()->click();
    EXPECT_EQ(window->Volume()->Trackbar()->value(), 75);
    EXPECT_EQ(ReadSettingInt(u"Settings", u"Volume", 99), -12);
}

TEST_F(FrontPanel, BrokenDefaultSoundShowsTheEssentialFileMessageAndCloses) {
    const auto accent = DataSubfolder(kMetronomeFolder) / "accent.wav";
    // Opening with trunc replaces the whole sound, so the file still exists but cannot be read as
    // one. It lies in the test's own data folder.
    std::ofstream(accent, std::ios::trunc) << "not a sound";
    // A place the window would hardly take by itself, so an overwritten value shows up at the end.
    WriteSettingInt(u"MainWindow", u"X", 321);
    WriteSettingInt(u"MainWindow", u"Y", 123);
    // As the program does: a window whose sounds are missing is never shown.
    FrontPanelFixture::Open();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.first(), "Essential file missing - please re-install Tactivo Metronome Software");
    EXPECT_FALSE(window->EngineAttached());
    // Create has succeeded and the window closes only afterwards, so Qt needs time to handle the
    // close before Window() turns null.
    QTest::qWait(20);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->Window(), nullptr) << "the window closes";
    // It was never placed, so the stored place stays.
    EXPECT_EQ(ReadSettingInt(u"MainWindow", u"X", 0), 321);
    EXPECT_EQ(ReadSettingInt(u"MainWindow", u"Y", 0), 123);
}

// The window is never shown when its sounds are missing: the message must not sit over the
// place where it would have been, but in the middle of the screen.
TEST_F(FrontPanel, EssentialFileMessageOpensInTheMiddleOfTheScreen) {
    const auto accent = DataSubfolder(kMetronomeFolder) / "accent.wav";
    std::ofstream(accent, std::ios::trunc) << "not a sound";
    WriteSettingText(u"Settings", u"SoundOutDevice", u"[MME] Silent Output");
    // Built by hand rather than with Open, whose error report would collect the text and keep the
    // real message box from appearing.
    engine = std::make_unique<MetronomeEngine>(loop);
    window = std::make_unique<MainWindow>(*engine, loop, clock);
    QRect shownAt;
    QString text;
    QTimer poll;
    // Create does not return while the message box is up, so the box is examined from a timer that
    // runs inside its modal loop. Rejecting it lets Create go on. A tick that finds no message box
    // does nothing and waits for the next.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        shownAt = box->frameGeometry();
        text = box->text();
        box->reject();
    });
    poll.start(5);
    ASSERT_TRUE(window->Create(nullptr));
    poll.stop();
    EXPECT_EQ(text, "Essential file missing - please re-install Tactivo Metronome Software");
    const QRect screen = window->Window()->screen()->availableGeometry();
    // Two pixels of slack allow for halves lost when odd sizes are centred.
    EXPECT_NEAR(shownAt.center().x(), screen.center().x(), 2);
    EXPECT_NEAR(shownAt.center().y(), screen.center().y(), 2);
}

TEST_F(FrontPanel, DeviceThatCannotOpenIsExplainedInABoxAndPlayStaysStopped) {
    FakeWaveOutLayer layer({"USB Headset"});
    ScopedWaveOutLayer scoped(layer);
    Open();
    // Written after Open, which stores Silent Output itself. Play looks at the setting when it
    // starts, so the open window picks up the change.
    WriteSettingText(u"Settings", u"SoundOutDevice", u"[MME] USB Headset");
    // The device stays listed but refuses to open, which is what brings up the box.
    layer.SetAcceptedModes(false, false);

    // The toggle and the plain Play command must both lead to the same question. Cancelling the
    // first leaves everything stopped, so the second starts from the same state.
    for (const int command : {kPlayStop, kPlay}) {
        test::QuestionSeen seen;
        test::AnswerQuestion(QStringLiteral("Cancel"), seen);
        window->SendCommand(command);
        ASSERT_TRUE(seen.shown) << command;
        EXPECT_EQ(seen.text, QStringLiteral("Cannot open the sound output device \"USB Headset\".\n\n"
                                            "Choose another device under Options, or use Silent Output: it "
                                            "plays no sound, but the beat display runs."));
        seen.buttons.sort();  // in the order of the platform's button layout
        EXPECT_EQ(seen.buttons, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Options..."),
                                             QStringLiteral("Use Silent Output")}));
        EXPECT_EQ(seen.defaultButton, QStringLiteral("Options..."));
        EXPECT_FALSE(engine->IsPlaying());
        EXPECT_FALSE(window->IsShowingPlaying());
        EXPECT_EQ(window->StatusText(), QStringLiteral("Sound output \"USB Headset\" cannot be opened"));
    }
    // Cancel keeps the user's choice of device, so a later Play tries it again.
    EXPECT_EQ(ReadSetting(kSoundOutDeviceSetting), u"[MME] USB Headset");

    // Once a start works the line goes back to its own texts.
    layer.SetAcceptedModes(true, true);
    window->SendCommand(kPlayStop);
    LetThePlayerReport();
    EXPECT_TRUE(engine->IsPlaying());
    EXPECT_TRUE(window->StatusTexts().contains(window->StatusText())) << window->StatusText().toStdString();
    // Stops before the fake layer, a local of this test, goes out of scope; the window and the
    // engine live on until TearDown.
    window->SendCommand(kPlayStop);
}

// A machine without sound hardware: the default device does not open.
TEST_F(FrontPanel, UseSilentOutputInTheBoxStoresItAndPlays) {
    SilentOutputLayer noDefault;
    ScopedWaveOutLayer scoped(noDefault);
    Open();
    WriteSettingText(u"Settings", u"SoundOutDevice", u"");
    test::QuestionSeen seen;
    test::AnswerQuestion(QStringLiteral("Use Silent Output"), seen);
    // The key press returns only after the box has been answered, and that one press is enough:
    // choosing Silent Output goes on to start playing.
    QTest::keyClick(window->TempoBox(), Qt::Key_Space);
    ASSERT_TRUE(seen.shown);
    EXPECT_TRUE(seen.text.startsWith(QStringLiteral("Cannot open the sound output device \"Default Playback Device\".")))
        << seen.text.toStdString();
    LetThePlayerReport();
    EXPECT_TRUE(engine->IsPlaying());
    EXPECT_TRUE(window->IsShowingPlaying());
    EXPECT_EQ(ReadSetting(kSoundOutDeviceSetting), u"[MME] Silent Output");
    window->SendCommand(kPlayStop);
}

TEST_F(FrontPanel, OptionsInTheOutputBoxOpensTheGeneralPage) {
    SilentOutputLayer noDefault;
    ScopedWaveOutLayer scoped(noDefault);
    Open();
    WriteSettingText(u"Settings", u"SoundOutDevice", u"");
    // Stays -1 if the options never open, which matches no page.
    int page = -1;
    test::WhenModal<QMessageBox>([&](QMessageBox& box) {
        // The inner answer is armed before the button is clicked, because that click may open the
        // options and block until they close.
        test::WhenModal<QDialog>([&](QDialog& modal) {
            auto* sheet = dynamic_cast<OptionsSheet*>(LDialog::FromWidget(&modal));
            // Any other dialog is dismissed, so that a wrong one fails the test instead of leaving
            // it waiting.
            if (!sheet) return modal.reject();
            page = sheet->CurrentPage();
            sheet->SendCommand(kIdCancel);
        });
        for (QAbstractButton* button : box.buttons()) {
            if (button->text() == QStringLiteral("Options...")) button->click();
        }
    });
    window->SendCommand(kPlayStop);
    EXPECT_EQ(page, OptionsSheet::kGeneralPage);
    // Leaving the options with Cancel does not start playback by itself.
    EXPECT_FALSE(engine->IsPlaying());
}

TEST_F(FrontPanel, AnOutputThatGoesStopsPlayWithItsReasonOnTheStatusLine) {
    FakeWaveOutLayer layer({"Studio"});
    ScopedWaveOutLayer scoped(layer);
    Open();
    WriteSettingText(u"Settings", u"SoundOutDevice", u"[MME] Studio");
    window->SendCommand(kPlayStop);
    LetThePlayerReport();
    ASSERT_TRUE(engine->IsPlaying());
    layer.SetUnderruns(3);
    layer.SetFailure("the JACK server stopped or dropped the client");
    // The player looks again as buffers come back, and stops.
    for (int step = 0; step < 100 && engine->IsPlaying(); ++step) {
        layer.CompleteAll();
        LetThePlayerReport();
    }
    ASSERT_FALSE(engine->IsPlaying());
    EXPECT_FALSE(window->IsShowingPlaying());
    const QString problem = QStringLiteral(
        "Playback stopped: the JACK server stopped or dropped the client; press Play once it is back");
    // The three underruns set above apply to this playback too, but the reason for the stop takes
    // the line.
    EXPECT_EQ(window->StatusText(), problem);

    // A playback that only ran short of sound tells how often, once it ends.
    layer.SetFailure("");
    // The underrun count is still 3 and only the failure has been cleared, so this playback ends
    // by command and its underruns are what is left to tell.
    window->SendCommand(kPlayStop);
    LetThePlayerReport();
    ASSERT_TRUE(engine->IsPlaying());
    window->SendCommand(kPlayStop);
    // The line is read straight after the stop command, without waiting for the player's report.
    EXPECT_EQ(window->StatusText().toStdString(),
              "3 underruns: the sound output played silence in the last playback");
}

TEST_F(FrontPanel, SpinButtonStepsTheTempo) {
    Open();
    QTest::keyClick(window->TempoBox(), Qt::Key_Up);
    EXPECT_EQ(window->TempoBox()->text(), "93");
    QTest::keyClick(window->TempoBox(), Qt::Key_Down);
    QTest::keyClick(window->TempoBox(), Qt::Key_Down);
    EXPECT_EQ(window->TempoBox()->text(), "91");
    // Set to the upper limit directly, as stepping there from 91 would take 189 key presses.
    window->TempoBox()->setText("280");
    QTest::keyClick(window->TempoBox(), Qt::Key_Up);
    EXPECT_EQ(window->TempoBox()->text(), "280") << "the range ends at 280";
}

TEST_F(FrontPanel, StatusLineShowsTheVersionFirstThenTheOtherText) {
    Open();
    QStatusBar* status = window->StatusBar();
    ASSERT_NE(status, nullptr);
    // The line changes between its texts in real time, so the test waits up to three seconds for
    // the first one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->StatusText() == window->StatusTexts().at(0); }, 3000));
    EXPECT_EQ(window->StatusTexts().at(0),
              QStringLiteral("Tactivo Metronome Software v %1 ").arg(QString::fromLatin1(ProductVersion())));
    EXPECT_TRUE(window->StatusTexts().at(1).startsWith("For more audio software http"));
}

TEST_F(FrontPanel, ClosingSavesOnlyTheWindowPosition) {
    Open();
    window->Window()->move(40, 50);
    // This close takes effect within the call: Window() is already null on the next line. Only the
    // position is stored, not the size.
    window->SendMessage(msg::kQuietClose, 0, 0);
    EXPECT_EQ(window->Window(), nullptr);
    EXPECT_TRUE(SettingValueExists(u"MainWindow", u"X"));
    EXPECT_TRUE(SettingValueExists(u"MainWindow", u"Y"));
    EXPECT_FALSE(SettingValueExists(u"MainWindow", u"Width"));
    EXPECT_FALSE(SettingValueExists(u"MainWindow", u"Height"));
    EXPECT_FALSE(engine->IsPlaying());
}

TEST_F(FrontPanel, SeventhStartOffersTheSoundEditorASecondAfterAttaching) {
    // The start is counted a second after attaching, so 6 becomes 7 at the same moment the offer
    // is due. 999 ms and then 1 ms more pin that moment.
    WriteSettingInt(u"Settings", u"RunTimes", 6);
    Open();
    loop.Advance(999);
    EXPECT_FALSE(window->IsInfoBarShown());
    loop.Advance(1);
    ASSERT_TRUE(window->IsInfoBarShown());
    EXPECT_EQ(window->InfoBar()->ButtonText(), "Try Sonaro");
    EXPECT_EQ(window->InfoBar()->Command(), kLaunchSonaro);
    EXPECT_EQ(ReadSettingInt(u"Settings", u"RunTimes", 0), 7);
}

TEST_F(FrontPanel, TempoJumpOnTheThirdStartOffersTheMixerOnce) {
    // Stored as 3 already, because this test never advances the loop and so the start itself is
    // not counted before the tempo changes.
    WriteSettingInt(u"Settings", u"RunTimes", 3);
    WriteSettingBool(u"Settings", u"LayermixInforBarShown", true);  // a start resets it
    Open();
    engine->SetTempo(100);  // a step of 8: no offer
    EXPECT_FALSE(window->IsInfoBarShown());
    // A step of 11 from 100, against the 8 from 92 to 100 that brought no offer.
    engine->SetTempo(111);
    ASSERT_TRUE(window->IsInfoBarShown());
    EXPECT_EQ(window->InfoBar()->ButtonText(), "Try Layermix");
    // With the bar hidden first, a second offer would be visible. The jump from 111 to 200 is far
    // larger than the one that worked, so only having been offered before can hold it back.
    window->HideInfoBar();
    engine->SetTempo(200);
    EXPECT_FALSE(window->IsInfoBarShown());
}

TEST_F(FrontPanel, LongPlayOnTheThirdStartOffersThePracticeProgram) {
    WriteSettingInt(u"Settings", u"RunTimes", 2);  // counted as the third a second after start
    Open();
    window->SendCommand(kPlay);
    LetThePlayerReport();
    ASSERT_TRUE(engine->IsPlaying());
    // This one advance also passes the first second, when the start is counted as the third. At
    // exactly kLongPlayMs there is no offer yet; the 20 ms after it bring one.
    loop.Advance(MetronomeEngine::kLongPlayMs);
    EXPECT_FALSE(window->IsInfoBarShown());
    loop.Advance(20);
    ASSERT_TRUE(window->IsInfoBarShown());
    EXPECT_EQ(window->InfoBar()->ButtonText(), "Try Practisio");
}

// The panel's layout in dialog units: u = 10 vertical units, half = u / 2, b = (W - 3u) / 2,
// y0 = half + toolbar height; each row starts below the actual height of the one above it.
TEST_F(FrontPanel, ControlsSitWhereTheDialogUnitLayoutPutsThem) {
    Open();
    constexpr int kAnyHeight = -1;  // drop-down lists keep the height their font needs
    // The second round shows the info bar in the same window, which changes the content rectangle,
    // and the same formulas must hold for what is left.
    for (const bool infoBar : {false, true}) {
        if (infoBar) window->ShowInfoBar(QStringLiteral("Offer"), QStringLiteral("Try it"), kLaunchSonaro);
        const QRect content = window->ContentRect();
        const int W = content.width();
        // QRect::bottom() is the last row inside the rectangle, so one is added to get the edge.
        const int H = content.bottom() + 1;
        const int u = window->Units().Y(10);
        const int half = u / 2;
        const int b = (W - 3 * u) / 2;
        const int y0 = half + content.top();
        const int s = window->Window()->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        const int boxHeight = window->Units().Y(12) + 2;
        const auto height = [&](int id) { return window->Control(id)->height(); };
        const int y1 = y0 + height(TempoPanel::kControlId) + half;
        const int y2 = y1 + height(kTempoSpin) + half;
        const int y3 = y2 + height(kMeasureList) + half;
        const int y4 = y3 + height(kSubdivisionList) + half;
        // The left column ends at b, so the right one starts at b + u. With W = 430 and u = 10, b
        // is 200: the right column starts at 210, is u + b = 210 wide and ends at 420, one u short
        // of the edge.
        const int x2 = window->Control(TempoPanel::kControlId)->width() + 2 * u;
        // The button starts 6 below the marking list, so of the 11 pixels here 5 are left as the
        // gap between the button and the volume control.
        const int y5 = y0 + height(kMarkingList) + height(kPlayStop) + 11;
        // Labels end at b - 82, ten pixels before the fields at b - 72. The tempo box gives up the
        // width s of a scroll bar to its spin buttons, so the two together fill the same 72 pixels
        // as the lists below them.
        const struct { int id; QRect rect; } cases[] = {
            {TempoPanel::kControlId, {u, y0, b - u, 3 * u + half}},
            {kTempoLabel, {u, y1, b - u - 82, 22}},
            {kTempoBox, {b - 72, y1, 72 - s, boxHeight}},
            {kTempoSpin, {b - s, y1, s, boxHeight}},
            {kMeasureLabel, {u, y2, b - u - 82, 22}},
            {kMeasureList, {b - 72, y2, 72, kAnyHeight}},
            {kSubdivisionLabel, {u, y3, b - u - 82, 22}},
            {kSubdivisionList, {b - 72, y3, 72, kAnyHeight}},
            {BeatPanel::kControlId, {u, y4, b - u, H - y4 - half}},
            {kMarkingList, {x2, y0, u + b, 11 * u}},
            {kPlayStop, {x2, y0 + height(kMarkingList) + 6, u + b, 28}},
            {kVolume, {x2, y5, u + b, H - y5 - half}},
        };
        for (const auto& c : cases) {
            const QWidget* control = window->Control(c.id);
            ASSERT_NE(control, nullptr) << c.id;
            QRect expected = c.rect;
            // Only the height is taken from the control itself, once it is known to be at least u;
            // position and width must still match exactly.
            if (expected.height() == kAnyHeight) {
                EXPECT_GE(control->height(), u) << c.id;
                expected.setHeight(control->height());
            }
            EXPECT_EQ(control->geometry(), expected) << "control " << c.id << (infoBar ? " with the info bar" : "");
        }
    }
}

}  // namespace
}  // namespace tactivo

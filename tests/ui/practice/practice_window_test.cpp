/*
 * Drives the practice window through its real widgets and commands, then checks what the engine
 * would play, what the front panel shows and what is kept in the settings. A test sets a control,
 * and the result is mostly read from a freshly made schedule, bar by bar, without sound. Tests
 * that do play alternate between the player's reports, which need real waiting, and the loop's
 * clock, which they move by hand. A restart of the program is played by dropping the window, then
 * the engine, and opening both again, so only what was stored can come back.
 */
#include "ui/practice/practice_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include "base/text_encoding.h"

#include "engine/engine_settings.h"
#include "engine/practice_setup.h"
#include "presets/preset_record.h"
#include "presets/preset_rules.h"
#include "ui/accessibility_check.h"
#include "ui/framework/key_router.h"
#include "ui/frontpanel/front_panel_fixture.h"
#include "ui/practice/beat_button.h"
#include "ui/frontpanel/beat_panel.h"
#include "ui/frontpanel/tempo_panel.h"
#include "ui/practice/practice_session.h"

namespace tactivo {
namespace {

using W = PracticeWindow;

// The first bars the engine would play now, as its schedule lays them out.
std::vector<BarPlan> ScheduledBars(const MetronomeEngine& engine, int count) {
    // A new schedule starts from its first bar, so bars[0] is the bar a start right now would
    // play, whatever earlier calls consumed.
    std::unique_ptr<BarSchedule> schedule = engine.MakeSchedule();
    std::vector<BarPlan> bars(static_cast<std::size_t>(count));
    for (BarPlan& bar : bars) EXPECT_TRUE(schedule->NextBar(bar));
    return bars;
}

// UTF-8 lets the marks be compared with plain literals: X is an accent, x a beat and a dot a
// silent beat.
std::string Marks(const BarPlan& bar) { return Utf8FromUtf16(BarMarksText(bar)); }

struct PracticeWindowTest : test::FrontPanelFixture {
    // Not refreshed when a test rebuilds the window; such tests ask the new window for its
    // PracticeTool() again.
    PracticeWindow* practice = nullptr;

    void SetUp() override { KeyRouter::Install(); }

    // A failed ASSERT here leaves only this helper, not the test that called it. The main window
    // is shown first and the tool is then opened by command, as a user would do it.
    void OpenPractice() {
        Open();
        window->Window()->show();
        window->SendCommand(frontpanel::kPractice);
        practice = window->PracticeTool();
        ASSERT_NE(practice, nullptr);
        ASSERT_TRUE(practice->Window()->isVisible());
    }

    // setValue signals only a number that differs from the one in the box, and it works on a
    // disabled box too.
    void Spin(int id, int value) {
        practice->Spin(id)->setValue(value);
    }
    // A click toggles, so a second Tick of the same id switches the option off again; a disabled
    // box ignores it.
    void Tick(int id) { practice->Check(id)->click(); }
    void Pick(QComboBox* list, int index) {
        // Selecting the index alone changes nothing in the practice, hence the command after it. A
        // list other than the count-in's is taken for the polyrhythm's.
        list->setCurrentIndex(index);
        // As a user's pick: the program's own changes are not commands.
        practice->SendCommand(list == practice->CountIn() ? W::kCountIn : W::kPoly, kCodeSelChange);
    }

    // Fifty rounds of at least 2 ms give the player some 100 ms of real time, with the loop's
    // pending work and Qt's events handled in between. Moving the loop's clock is a separate step,
    // done by Advance.
    void LetThePlayerReport() {
        for (int i = 0; i < 50; ++i) {
            loop.RunPending();
            QCoreApplication::processEvents();
            QTest::qWait(2);
        }
    }
};

TEST_F(PracticeWindowTest, EachControlSetsWhatTheEnginePlays) {
    OpenPractice();
    // The default rhythm: 92 bpm in "4" (Xxxx), no subdivision.
    struct Case {
        const char* name;
        std::function<void(PracticeWindowTest&)> act;
        std::function<void(const std::vector<BarPlan>&)> check;
    };
    // The cases run in this order on one window and build on each other. The two count-in bars of
    // the first case stay for the next two, whose checks therefore begin at bars[2], and the beat
    // added later is why the exact tempo is checked over 5 beats.
    const Case cases[] = {
        {"count-in of two bars", [](auto& t) { t.Pick(t.practice->CountIn(), 2); },
         [](const auto& bars) {
             EXPECT_TRUE(bars[0].countIn);
             // Count-in bars have negative numbers: the first of two is -2.
             EXPECT_EQ(bars[0].number, -2);
             EXPECT_TRUE(bars[1].countIn);
             EXPECT_FALSE(bars[2].countIn);
         }},
        {"tempo trainer to 100, +4 every bar",
         [](auto& t) {
             t.Spin(W::kRampTo, 100);
             t.Spin(W::kRampStep, 4);
             t.Spin(W::kRampBars, 1);
             t.Tick(W::kRampOn);
         },
         [](const auto& bars) {
             // After the count-in (still two bars): 92, 96, 100, 100.
             EXPECT_EQ(bars[2].tempo, 92);
             EXPECT_EQ(bars[3].tempo, 96);
             // 96 + 4 reaches the target of 100, and the bar after it stays there instead of going
             // on to 104.
             EXPECT_EQ(bars[4].tempo, 100);
             EXPECT_EQ(bars[5].tempo, 100);
         }},
        {"gap trainer 1 on 2 off",
         [](auto& t) {
             t.Spin(W::kPlayBars, 1);
             t.Spin(W::kMuteBars, 2);
             t.Tick(W::kGapOn);
         },
         [](const auto& bars) {
             // The cycle of one bar played and two muted starts after the count-in, so bars[2]
             // sounds, bars[3] and bars[4] are muted and bars[5] sounds again.
             EXPECT_FALSE(bars[2].muted);
             EXPECT_TRUE(bars[3].muted);
             EXPECT_TRUE(bars[4].muted);
             EXPECT_FALSE(bars[5].muted);
         }},
        {"count-in off, trainers off again",
         [](auto& t) {
             t.Pick(t.practice->CountIn(), 0);
             // These ticks turn off what the two cases before turned on.
             t.Tick(W::kRampOn);
             t.Tick(W::kGapOn);
         },
         [](const auto& bars) {
             for (const BarPlan& bar : bars) {
                 EXPECT_EQ(bar.tempo, 92);
                 EXPECT_FALSE(bar.muted);
                 EXPECT_FALSE(bar.countIn);
             }
         }},
        {"a beat added and the first one clicked", [](auto& t) {
             // The fifth beat makes the bar Xxxxx; the click then takes the first beat from accent
             // to plain, which leaves xxxxx.
             t.practice->SendCommand(W::kAddBeat);
             t.practice->Beat(0)->click();
         },
         [](const auto& bars) { EXPECT_EQ(Marks(bars[0]), "xxxxx"); }},
        {"polyrhythm 3 against the bar", [](auto& t) { t.Pick(t.practice->Poly(), 2); },
         [](const auto& bars) { EXPECT_EQ(bars[0].polyClicks, 3); }},
        {"exact tempo", [](auto& t) { t.Tick(W::kExactTempo); },
         [](const auto& bars) {
             // 44100 * 60 / 92 is not whole: the exact bar is the rounded true length.
             EXPECT_EQ(bars[0].Frames(), StretchClickFrame(5, 44100, 92, 1, true));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act(*this);
        c.check(ScheduledBars(*engine, 6));
    }
    // The last case left the box ticked, and that choice is a stored setting as well as something
    // the schedule plays.
    EXPECT_TRUE(ReadSetting(kExactTempoSetting));
}

TEST_F(PracticeWindowTest, ABeatClickCyclesAccentBeatSilentAndTheSchedulePlaysIt) {
    OpenPractice();
    ASSERT_EQ(practice->ShownBeats(), 4);
    // From Xxxx each click moves the first beat one step: accent, plain, silent, accent. The
    // fourth click shows that the cycle starts over and leaves the beat plain for the check below.
    const char* after[] = {"xxxx", ".xxx", "Xxxx", "xxxx"};
    for (const char* marks : after) {
        practice->Beat(0)->click();
        EXPECT_EQ(Marks(ScheduledBars(*engine, 1)[0]), marks);
        EXPECT_EQ(practice->Beat(0)->Mark(), QLatin1Char(marks[0]));
    }
    // This beat starts plain, so one click silences it. Beat() counts from 0 while the spoken name
    // counts from 1.
    practice->Beat(2)->click();
    EXPECT_EQ(Marks(ScheduledBars(*engine, 1)[0]), "xx.x");
    EXPECT_EQ(practice->Beat(2)->accessibleName(), "Beat 3: silent");
}

TEST_F(PracticeWindowTest, BeatsAreAddedUpToSixteenRemovedDownToOneAndResetToTheMeasure) {
    OpenPractice();
    // From 4 beats, twelve additions reach 16 and the other eight must change nothing. They are
    // sent as commands, not clicks on the button, whose disabled state would swallow them.
    for (int i = 0; i < 20; ++i) practice->SendCommand(W::kAddBeat);
    EXPECT_EQ(practice->ShownBeats(), 16);
    EXPECT_FALSE(practice->Control(W::kAddBeat)->isEnabled());
    EXPECT_EQ(ScheduledBars(*engine, 1)[0].beats, 16);
    // Fifteen removals lead from 16 to 1, and five more must leave that beat, still accented, in
    // place.
    for (int i = 0; i < 20; ++i) practice->SendCommand(W::kRemoveBeat);
    EXPECT_EQ(practice->ShownBeats(), 1);
    EXPECT_FALSE(practice->Control(W::kRemoveBeat)->isEnabled());
    EXPECT_EQ(Marks(ScheduledBars(*engine, 1)[0]), "X");
    practice->SendCommand(W::kResetPattern);
    EXPECT_EQ(practice->ShownBeats(), 4);
    EXPECT_EQ(window->Practice().Setup().pattern, u"");
}

TEST_F(PracticeWindowTest, AMeasureChosenOnTheFrontPanelReplacesThePattern) {
    OpenPractice();
    practice->Beat(1)->click();
    ASSERT_EQ(Marks(ScheduledBars(*engine, 1)[0]), "X.xx");
    window->MeasureList()->setCurrentIndex(10);  // 7(3+4)
    window->SendCommand(frontpanel::kMeasureSelected);
    // The groups 3 and 4 put accents on beats 1 and 4. The silent beat set above must be gone, and
    // Beat(3) is the fourth button.
    EXPECT_EQ(Marks(ScheduledBars(*engine, 1)[0]), "XxxXxxx");
    EXPECT_EQ(practice->ShownBeats(), 7);
    EXPECT_EQ(practice->Beat(3)->Mark(), QLatin1Char('X'));
}

TEST_F(PracticeWindowTest, SwingIsOnlyOfferedWithAnEvenSubdivisionAndPlaysOnlyThen) {
    OpenPractice();
    const struct {
        int subdivisionIndex;  // clicks per beat - 1
        bool swings;
    } cases[] = {{1, true}, {2, false}, {3, true}, {0, false}};
    // Set once, before the loop, while the default rhythm has no subdivision. The number has to
    // survive the cases without swing: the engine gets 66, then the straight value, then 66 again.
    Spin(W::kSwing, 66);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subdivisionIndex);
        // The subdivision is changed on the engine directly, so the window is told to bring its
        // controls up to date.
        engine->SetSubdivision(c.subdivisionIndex);
        practice->UpdateControls();
        EXPECT_EQ(practice->Spin(W::kSwing)->isEnabled(), c.swings);
        EXPECT_EQ(engine->Practice().swingPercent, c.swings ? 66 : kStraightSwing);
    }
}

TEST_F(PracticeWindowTest, TheTimerStopsPlayingWhenItsMinutesAreUp) {
    OpenPractice();
    Spin(W::kTimerMinutes, 2);
    Tick(W::kTimerOn);
    window->SendCommand(frontpanel::kPlay);
    LetThePlayerReport();
    ASSERT_TRUE(engine->IsPlaying());
    // 90 seconds on the loop's clock, which the readout shows as 1:30 once its refresh timer is
    // fired by hand.
    loop.Advance(90000);
    practice->OnTimer(W::kRefreshTimerId);
    EXPECT_EQ(practice->Readout(W::kTimerElapsed)->text(), "Elapsed 1:30");
    // A restart after a change goes on counting.
    engine->SetTempo(100);
    LetThePlayerReport();
    // 90 + 29 is 119 seconds, one short of the two minutes; the next second reaches 120 and stops
    // the playing. Had the tempo change started the count afresh, the engine would still be
    // playing then.
    loop.Advance(29000);
    EXPECT_TRUE(engine->IsPlaying());
    loop.Advance(1000);
    EXPECT_FALSE(engine->IsPlaying());
    EXPECT_EQ(window->StatusText(), "Practice time is up (2 min)");
    LetThePlayerReport();
    // It stays said through the rotation until the next start.
    window->OnTimer(MainWindow::kStatusTimerId);
    EXPECT_EQ(window->StatusText(), "Practice time is up (2 min)");
}

TEST_F(PracticeWindowTest, TheFrontPanelCountsTheCountInDownInItsDigits) {
    OpenPractice();
    Pick(practice->CountIn(), 1);
    EXPECT_EQ(window->Tempo()->ShownLabel(), "bpm");
    window->SendCommand(frontpanel::kPlay);
    LetThePlayerReport();
    ASSERT_TRUE(engine->IsPlaying());
    window->OnTick();
    // The beat being heard counts as still to come, so a count-in of one bar in 4 begins at 4, not
    // 3.
    EXPECT_EQ(window->Tempo()->ShownNumber(), 4);
    EXPECT_EQ(window->Tempo()->ShownLabel(), "beats");
    EXPECT_FALSE(window->Beat()->ShownPicture().dimmed);
    window->SendCommand(frontpanel::kStop);
    LetThePlayerReport();
    EXPECT_EQ(window->Tempo()->ShownNumber(), 92);
    EXPECT_EQ(window->Tempo()->ShownLabel(), "bpm");
}

TEST_F(PracticeWindowTest, WhatIsSetStaysForTheNextStartOfTheProgram) {
    OpenPractice();
    Pick(practice->CountIn(), 3);
    Spin(W::kRampTo, 140);
    Tick(W::kRampOn);
    practice->Beat(3)->click();
    const PracticeSetup chosen = window->Practice().Setup();
    // The window goes before the engine it works with, and chosen is a copy that outlives both.
    window.reset();
    engine.reset();
    Open();
    EXPECT_EQ(window->Practice().Setup(), chosen);
    EXPECT_EQ(engine->Practice().countInBars, 3);
    EXPECT_EQ(engine->Practice().rampTo, 140);
    EXPECT_EQ(PatternText(engine->Practice()), u"Xxx.");
}

TEST_F(PracticeWindowTest, APresetBringsItsPracticeAndOneWithoutTurnsTheRunningOneOff) {
    OpenPractice();
    PracticeSetup drill;
    drill.gapOn = true;
    drill.playBars = 3;
    drill.muteBars = 1;
    drill.pattern = u"X.x";
    drill.polyClicks = 2;
    PresetValues with{100, 3, 1};
    with.practice = drill;
    const SaveResult saved = SavePreset(u"", PresetEntry{u"Drill", with});
    const SaveResult plain = SavePreset(u"", PresetEntry{u"Plain", PresetValues{70, 2, 0}});
    ASSERT_TRUE(saved.Accepted() && plain.Accepted());
    // A count-in is in force before the preset is applied, so the checks below can tell whether
    // the preset replaces the whole practice or only adds to it.
    Pick(practice->CountIn(), 2);

    window->ApplyPreset(saved.recordName);
    // The engine is looked at only after the loop's clock has moved on 200 ms from the choice of
    // the preset.
    loop.Advance(200);
    EXPECT_EQ(engine->GetTempo(), 100);
    EXPECT_EQ(window->Practice().Setup(), drill);
    const std::vector<BarPlan> bars = ScheduledBars(*engine, 4);
    EXPECT_EQ(Marks(bars[0]), "X.x");
    EXPECT_FALSE(bars[0].countIn) << "the preset's practice has no count-in";
    // Three bars played and one muted, with no count-in before them, make the fourth bar the first
    // silent one.
    EXPECT_TRUE(bars[3].muted);
    EXPECT_EQ(bars[0].polyClicks, 2);
    EXPECT_EQ(practice->ShownBeats(), 3);
    EXPECT_TRUE(practice->Check(W::kGapOn)->isChecked());

    window->ApplyPreset(plain.recordName);
    loop.Advance(200);
    // With its trainers off and no pattern the engine's options equal the default ones, so nothing
    // of the drill is left over.
    EXPECT_EQ(engine->Practice(), PracticeOptions{});
    EXPECT_EQ(Marks(ScheduledBars(*engine, 1)[0]), "Xxx");
    EXPECT_FALSE(practice->Check(W::kGapOn)->isChecked());
}

TEST_F(PracticeWindowTest, KeysOpenTheWindowToggleTheGapTrainerAndStepTheTempo) {
    Open();
    window->Window()->show();
    window->TempoBox()->setFocus();
    QTest::keyClick(window->TempoBox(), Qt::Key_P);
    ASSERT_NE(window->PracticeTool(), nullptr);
    practice = window->PracticeTool();
    EXPECT_TRUE(practice->Window()->isVisible());
    practice->SendCommand(W::kClose);
    EXPECT_FALSE(practice->Window()->isVisible());
    QTest::keyClick(window->TempoBox(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(practice->Window()->isVisible());

    QTest::keyClick(window->TempoBox(), Qt::Key_M);
    EXPECT_TRUE(window->Practice().Setup().gapOn);
    // The setup keeps the switch apart from the bar counts; the engine knows only the counts and
    // gets 0 muted bars while the gap trainer is off.
    EXPECT_GT(engine->Practice().muteBars, 0);
    // Sent to a beat button this time, as the key has to work in the practice window just as in
    // the main one.
    QTest::keyClick(practice->Beat(0), Qt::Key_M);
    EXPECT_FALSE(window->Practice().Setup().gapOn);
    EXPECT_EQ(engine->Practice().muteBars, 0);

    // Up and Down step the front panel's tempo, except in a box that steps its own number.
    practice->Beat(0)->setFocus();
    // From the default 92, one Up gives 93 and two Downs give 91.
    QTest::keyClick(practice->Beat(0), Qt::Key_Up);
    EXPECT_EQ(window->TempoBox()->text(), "93");
    QTest::keyClick(practice->Beat(0), Qt::Key_Down);
    QTest::keyClick(practice->Beat(0), Qt::Key_Down);
    EXPECT_EQ(window->TempoBox()->text(), "91");
    QSpinBox* minutes = practice->Spin(W::kTimerMinutes);
    // The timer is not ticked in this test, and a disabled box would take neither the focus nor
    // the key.
    minutes->setEnabled(true);
    minutes->setFocus();
    const int before = minutes->value();
    QTest::keyClick(minutes, Qt::Key_Up);
    EXPECT_EQ(minutes->value(), before + 1);
    EXPECT_EQ(window->TempoBox()->text(), "91");
}

TEST_F(PracticeWindowTest, ItOpensBesideTheMainWindowAndThenWhereItWasLeft) {
    OpenPractice();
    EXPECT_TRUE(practice->Window()->windowFlags().testFlag(Qt::Tool));
    practice->Window()->move(40, 50);
    practice->SendCommand(W::kClose);
    // -1 is the value given back when nothing is stored, so this proves that closing wrote the
    // place.
    EXPECT_NE(ReadSettingInt(u"PracticeWindow", u"X", -1), -1);
    const QPoint left = practice->Window()->pos();
    window.reset();
    engine.reset();
    Open();
    window->SendCommand(frontpanel::kPractice);
    ASSERT_NE(window->PracticeTool(), nullptr);
    EXPECT_EQ(window->PracticeTool()->Window()->pos(), left);
}

TEST_F(PracticeWindowTest, FirstOpenedItStaysOnTheScreenWhenTheRightSideHasNoRoom) {
    Open();
    window->Window()->show();
    const QRect work = window->Window()->screen()->availableGeometry();
    struct Case {
        const char* name;
        int ownerRightGap;  // from the owner's right edge to the work area's
    };
    const Case cases[] = {{"at the right edge", 0}, {"a little room", 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Closing the tool stores its place, so without this the second case would reopen it there
        // instead of placing it for the first time.
        DeleteSettingKey(u"PracticeWindow");
        const QSize ownerSize = window->Window()->frameGeometry().size();
        // QRect::right() is the last column inside, hence the + 1. With a work area from 0 to
        // 1919, a gap of 100 and an owner 500 wide, x is 1920 - 100 - 500 = 1320, and the owner
        // ends at column 1819.
        window->Window()->move(work.right() + 1 - c.ownerRightGap - ownerSize.width(), work.top());
        window->SendCommand(frontpanel::kPractice);
        practice = window->PracticeTool();
        ASSERT_NE(practice, nullptr);
        const QRect placed = practice->Window()->frameGeometry();
        EXPECT_TRUE(work.contains(placed)) << placed.x() << "," << placed.y() << " " << placed.width() << "x"
                                           << placed.height() << " in " << work.width() << "x" << work.height();
        practice->SendCommand(W::kClose);
        window.reset();
        engine.reset();
        Open();
        window->Window()->show();
    }
}

TEST_F(PracticeWindowTest, LeftOpenAsTheProgramEndsItOpensThereAgain) {
    OpenPractice();
    practice->Window()->move(30, 40);
    const QPoint left = practice->Window()->pos();
    // The tool is not closed first, so its place has to be stored while the window is being taken
    // down.
    window.reset();
    engine.reset();
    EXPECT_NE(ReadSettingInt(u"PracticeWindow", u"X", -1), -1);
    Open();
    window->SendCommand(frontpanel::kPractice);
    ASSERT_NE(window->PracticeTool(), nullptr);
    EXPECT_EQ(window->PracticeTool()->Window()->pos(), left);
}

TEST_F(PracticeWindowTest, TheToolbarAndTheToolsMenuOpenItToo) {
    Open();
    bool inMenu = false;
    bool inToolbar = false;
    for (QAction* action : window->Window()->findChildren<QAction*>()) {
        // Both actions carry the same command; the one whose text contains "Practice..." counts as
        // the menu's, and one without it as the toolbar's.
        if (ActionCommand(*action) != frontpanel::kPractice) continue;
        (action->text().contains(QStringLiteral("Practice...")) ? inMenu : inToolbar) = true;
    }
    EXPECT_TRUE(inMenu);
    EXPECT_TRUE(inToolbar);
}

TEST_F(PracticeWindowTest, EveryControlHasANameAndAPlaceInTheTabOrder) {
    OpenPractice();
    // Every control enabled, so that Tab reaches it.
    Tick(W::kRampOn);
    Tick(W::kGapOn);
    Tick(W::kTimerOn);
    Pick(practice->Poly(), 1);
    // Silences the second beat, so that the names checked below cover a silent beat as well as an
    // accented one.
    practice->Beat(1)->click();
    // Index 1 is two clicks a beat, an even subdivision, without which the swing box would be
    // disabled and missing from the tab order.
    engine->SetSubdivision(1);
    practice->UpdateControls();
    const std::vector<std::string> faults = test::AccessibilityFaults(*practice->Window());
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, first: " << (faults.empty() ? "" : faults.front());
    const struct {
        int id;
        const char* name;
    } named[] = {{W::kCountIn, "Count-in"}, {W::kRampTo, "Target"}, {W::kPlayBars, "Bars played"},
                 {W::kTimerMinutes, "Minutes"}, {W::kSwing, "Swing"}, {W::kPoly, "Polyrhythm"},
                 {W::kPolyLevel, "Level"}, {W::kAddBeat, "Add a beat"}, {W::kFirstBeat, "Beat 1: accent"}, {W::kFirstBeat + 1, "Beat 2: silent"}};
    for (const auto& n : named) EXPECT_EQ(test::AccessibleName(practice->Control(n.id)), n.name) << n.id;

    std::vector<int> ids;
    for (QWidget* control : test::TabChain(practice->Control(W::kCountIn))) {
        // A negative id marks a widget that stands for no control of the window, and it is left
        // out of the comparison.
        if (const int id = test::StandsFor(*control); id >= 0) ids.push_back(id);
    }
    const std::vector<int> order = {W::kCountIn, W::kRampOn, W::kRampTo, W::kRampStep, W::kRampBars, W::kGapOn,
                                    W::kPlayBars, W::kMuteBars, W::kTimerOn, W::kTimerMinutes, W::kFirstBeat,
                                    W::kFirstBeat + 1, W::kFirstBeat + 2, W::kFirstBeat + 3, W::kAddBeat,
                                    W::kRemoveBeat, W::kResetPattern, W::kSwing, W::kPoly, W::kPolyBrowse,
                                    W::kPolyLevel, W::kExactTempo, W::kClose};
    // Must stop the test here: with fewer ids the range below would run past the end of the
    // vector. Ids after the expected ones are not compared.
    ASSERT_GE(ids.size(), order.size());
    EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + static_cast<long>(order.size())), order);
}

}  // namespace
}  // namespace tactivo

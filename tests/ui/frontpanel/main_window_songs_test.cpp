#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "base/text_encoding.h"
#include "presets/preset_rules.h"
#include "presets/setlist_rules.h"
#include "support/file_text.h"
#include "support/preset_rhythm.h"
#include "ui/framework/key_router.h"
#include "ui/framework/url_opener.h"
#include "ui/frontpanel/beat_panel.h"
#include "ui/frontpanel/front_panel_fixture.h"
#include "ui/frontpanel/heard_beat_at.h"
#include "ui/frontpanel/song_player.h"
#include "ui/frontpanel/tempo_panel.h"
#include "ui/presets/setlist_window.h"

namespace tactivo {
namespace {

using test::PresetRhythm;

using namespace frontpanel;
using Kind = SetlistEntry::Kind;

struct MainWindowSongs : test::FrontPanelFixture {
    void SetUp() override {
        KeyRouter::Install();
        test::WriteFileText(song, "intro: 2 3/4 120\nverse: 2 6/8 120\n");
        test::WriteFileText(broken, "intro: 2 120\n\nverse: two 120\n");
        Open();
        window->Window()->show();
        window->SetMapFileQuestion([this](QWidget*) { return mapAnswer; });
        window->SetSetlistChoice([this](QWidget*) { return setlistAnswer; });
    }

    // The player reports from its own threads through the engine's queue, and lays out bars
    // ahead of what is heard; the status follows the manual clock.
    void LetThePlayerRun(int rounds = 50) {
        for (int i = 0; i < rounds; ++i) {
            loop.RunPending();
            QCoreApplication::processEvents();
            QTest::qWait(2);
        }
    }

    // The song's line once the manual clock has moved on by ms.
    std::string StatusAfter(std::int32_t ms) {
        loop.Advance(ms);
        LetThePlayerRun(15);
        return Status();
    }
    std::string Status() const { return window->Song().Status().toStdString(); }

    // Moves the clock on in small steps until the line changes; how long that took and the line
    // before it. The output's latency is not known here, so the line is watched, not the clock.
    struct Change {
        std::int32_t afterMs = 0;
        std::string before;
        std::string after;
    };
    Change UntilTheLineChanges(std::int32_t mostMs) {
        constexpr std::int32_t kStepMs = 50;
        Change change{0, Status(), Status()};
        while (change.after == change.before && change.afterMs < mostMs) {
            change.afterMs += kStepMs;
            change.after = StatusAfter(kStepMs);
        }
        return change;
    }

    std::filesystem::path song = folders.root / "song.map";
    std::filesystem::path broken = folders.root / "broken.map";
    QString mapAnswer;
    std::optional<SetlistStart> setlistAnswer;
};

TEST_F(MainWindowSongs, AMapOpenedFromTheFileMenuPlaysAndTheStatusBarNamesItsPart) {
    mapAnswer = QString::fromStdString(song.string());
    window->SendCommand(kOpenTempoMap);
    LetThePlayerRun();
    ASSERT_TRUE(engine->IsPlaying());
    EXPECT_TRUE(engine->PlaysSong());
    EXPECT_EQ(StatusAfter(100), "intro · 120 bpm · bar 1");
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->StatusText().toStdString() == Status(); }, 3000));
    // The tempo picture follows the map; the front panel's own tempo stays.
    EXPECT_EQ(window->Tempo()->Tempo(), 120);
    EXPECT_EQ(engine->GetTempo(), 92);
    // F1 opens the manual's page on tempo maps while one plays.
    QUrl opened;
    const UrlOpener previous = SetUrlOpener([&](const QUrl& url) {
        opened = url;
        return true;
    });
    QTest::keyClick(window->Window(), Qt::Key_F1);
    SetUrlOpener(previous);
    EXPECT_TRUE(opened.toString().endsWith(QStringLiteral("tempomaps.html"))) << opened.toString().toStdString();
    // Two bars of 3/4 at 120 last three seconds; the verse follows.
    EXPECT_EQ(UntilTheLineChanges(1600).after, "intro · 120 bpm · bar 2");
    EXPECT_EQ(UntilTheLineChanges(1600).after, "verse · 120 bpm · bar 3");
    // At its end the map stops, and Play plays the front panel's rhythm again.
    loop.Advance(3000);
    LetThePlayerRun();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !engine->IsPlaying(); }, 3000));
    EXPECT_FALSE(engine->IsPlaying());
    EXPECT_FALSE(engine->PlaysSong());
    EXPECT_EQ(window->Tempo()->Tempo(), 92);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(MainWindowSongs, TheBallAndTheDigitsFollowTheBeatsOfTheMapHeardAndThePanelsOwnAfterStop) {
    const std::filesystem::path changes = folders.root / "changes.map";
    test::WriteFileText(changes, "1 4/4 120\n1 6/8 90\n");
    PracticeOptions countIn;
    countIn.countInBars = 1;
    engine->SetPractice(countIn);
    mapAnswer = QString::fromStdString(changes.string());
    window->SendCommand(kOpenTempoMap);
    LetThePlayerRun();
    ASSERT_TRUE(engine->IsPlaying());
    const std::int64_t rate = engine->Rhythm().beatSound->SampleRate();
    // A count-in bar and a bar of quarters at 120, then six eighths at 90 (a third of a second).
    std::vector<std::int64_t> starts;
    for (int b = 0; b <= 8; ++b) starts.push_back(b * rate / 2);
    for (int e = 1; e <= 6; ++e) starts.push_back(4 * rate + std::llround(e * static_cast<double>(rate) / 3));
    const struct {
        int number;
        const char* label;
    } shown[] = {{4, "beats"}, {3, "beats"}, {2, "beats"}, {1, "beats"}, {120, "bpm"}, {120, "bpm"},
                 {120, "bpm"}, {120, "bpm"}, {90, "bpm"}, {90, "bpm"}, {90, "bpm"}, {90, "bpm"}, {90, "bpm"}, {90, "bpm"}};
    const QSize panel = window->Beat()->size();
    std::set<std::size_t> beatsSeen;
    // Moments at uneven steps, so that they fall at different places in the beats.
    for (std::int32_t step = 0; step < 34; ++step) {
        loop.Advance(step % 2 == 0 ? 230 : 170);
        LetThePlayerRun(3);
        window->Beat()->Wake();
        const std::optional<std::int64_t> heard = engine->HeardFrame();
        if (!heard || *heard < 0) continue;
        const auto beat = static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), *heard) - starts.begin()) - 1;
        if (beat + 1 >= starts.size()) break;
        SCOPED_TRACE(*heard);
        beatsSeen.insert(beat);
        EXPECT_EQ(window->Tempo()->ShownNumber(), shown[beat].number);
        EXPECT_EQ(window->Tempo()->ShownLabel().toStdString(), shown[beat].label);
        // The ball is as far into its swing as the heard frame is into the map's beat.
        const double into = static_cast<double>(*heard - starts[beat]) / static_cast<double>(starts[beat + 1] - starts[beat]);
        const bool even = beat % 2 == 0;
        const BeatPicture ball = window->Beat()->ShownPicture();
        EXPECT_EQ(ball.evenBeat, even) << "the ball swings the way of the beat heard";
        // Within a millisecond of the clock at the shortest beat, a third of a second.
        const double halfTurn = 180 * kRadPerDegree;
        EXPECT_NEAR(ball.angleRad, even ? halfTurn * into : halfTurn * (1 - into), halfTurn * 0.004);
    }
    EXPECT_GE(beatsSeen.size(), 10u) << "the moments cover the count-in, both tempi and the 6/8 bar";

    window->SendCommand(kStop);
    LetThePlayerRun();
    ASSERT_FALSE(engine->IsPlaying());
    EXPECT_EQ(window->Tempo()->ShownNumber(), 92);
    EXPECT_EQ(window->Tempo()->ShownLabel().toStdString(), "bpm");
    // Play is the front panel's own rhythm again: after its count-in the ball swings at 92.
    engine->SetPractice({});
    window->SendCommand(kPlay);
    LetThePlayerRun();
    ASSERT_TRUE(engine->IsPlaying());
    EXPECT_FALSE(engine->PlaysSong());
    loop.Advance(1700);
    LetThePlayerRun(3);
    window->Beat()->Wake();
    const BeatPicture plain = ComputeBeatPicture(
        {test::HeardBeatAt(92, 1, static_cast<int>(rate)), true, engine->GetPlaybackStartTime(), clock.NowMs()}, panel);
    const BeatPicture ball = window->Beat()->ShownPicture();
    EXPECT_EQ(ball.evenBeat, plain.evenBeat);
    EXPECT_NEAR(ball.angleRad, plain.angleRad, 1e-9);
    EXPECT_EQ(window->Tempo()->ShownNumber(), 92);
}

TEST_F(MainWindowSongs, AMapThatDoesNotParseIsRefusedWithItsLine) {
    mapAnswer = QString::fromStdString(broken.string());
    window->SendCommand(kOpenTempoMap);
    LetThePlayerRun();
    EXPECT_FALSE(engine->IsPlaying());
    EXPECT_EQ(errors, QStringList{QString::fromStdString(broken.string() + ":3: expected the number of bars")});
    mapAnswer.clear();  // cancelled
    window->SendCommand(kOpenTempoMap);
    EXPECT_EQ(errors.size(), 1);
}

TEST_F(MainWindowSongs, PageDownAndTheArrowsStepThroughASetlistAtTheEndOfTheBarHeard) {
    ASSERT_TRUE(SavePreset(u"", PresetEntry{u"Waltz", PresetRhythm(60, 2)}).Accepted());  // 3/4: 3 s a bar
    ASSERT_TRUE(SavePreset(u"", PresetEntry{u"Rock", PresetRhythm(120, 3)}).Accepted());
    ASSERT_TRUE(SaveSetlist(u"", u"Gig", {{Kind::kPreset, u"Waltz"}, {Kind::kPreset, u"Polka"},
                                          {Kind::kMap, Utf16FromPath(song)}, {Kind::kPreset, u"Rock"}})
                    .Accepted());
    setlistAnswer = SetlistStart{u"Gig", 0};
    window->SendCommand(kSetlists);
    LetThePlayerRun();
    ASSERT_TRUE(engine->IsPlaying());
    EXPECT_EQ(StatusAfter(100), "1/4 Waltz · 60 bpm · bar 1");

    QTest::keyClick(window->Window(), Qt::Key_PageDown);
    // The gone preset is passed over; the switch waits for the bar heard to end, within the
    // three seconds of a bar of 3/4 at 60.
    EXPECT_EQ(Status(), "1/4 Waltz · 60 bpm · bar 1 · next: 3 song.map");
    Change change = UntilTheLineChanges(6000);
    EXPECT_EQ(change.before, "1/4 Waltz · 60 bpm · bar 1 · next: 3 song.map");
    EXPECT_EQ(change.after, "3/4 song.map (intro) · 120 bpm · bar 1");
    EXPECT_LE(change.afterMs, 3000);

    // In the tempo box the arrows move the cursor; elsewhere they step.
    window->TempoBox()->setFocus();
    QTest::keyClick(window->TempoBox(), Qt::Key_Right);
    EXPECT_EQ(Status(), "3/4 song.map (intro) · 120 bpm · bar 1");
    window->PlayStopButton()->setFocus();
    QTest::keyClick(window->PlayStopButton(), Qt::Key_Right);
    QTest::keyClick(window->PlayStopButton(), Qt::Key_Right);  // nothing after the last
    EXPECT_EQ(Status(), "3/4 song.map (intro) · 120 bpm · bar 1 · next: 4 Rock");
    change = UntilTheLineChanges(6000);
    EXPECT_EQ(change.after, "4/4 Rock · 120 bpm · bar 1");
    EXPECT_LE(change.afterMs, 1500);  // a bar of 3/4 at 120
    QTest::keyClick(window->Window(), Qt::Key_PageUp);
    QTest::keyClick(window->Window(), Qt::Key_PageUp);
    EXPECT_EQ(Status(), "4/4 Rock · 120 bpm · bar 1 · next: 1 Waltz");
    EXPECT_EQ(UntilTheLineChanges(6000).after, "1/4 Waltz · 60 bpm · bar 1");
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

}  // namespace
}  // namespace tactivo

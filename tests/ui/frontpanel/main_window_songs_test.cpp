#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "base/text_encoding.h"
#include "presets/preset_rules.h"
#include "presets/setlist_rules.h"
#include "support/file_text.h"
#include "ui/framework/key_router.h"
#include "ui/framework/url_opener.h"
#include "ui/frontpanel/front_panel_fixture.h"
#include "ui/frontpanel/song_player.h"
#include "ui/frontpanel/tempo_panel.h"
#include "ui/presets/setlist_window.h"

namespace tactivo {
namespace {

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
    ASSERT_TRUE(SavePreset(u"", PresetEntry{u"Waltz", {60, 2, 0}}).Accepted());  // 3/4: 3 s a bar
    ASSERT_TRUE(SavePreset(u"", PresetEntry{u"Rock", {120, 3, 0}}).Accepted());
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

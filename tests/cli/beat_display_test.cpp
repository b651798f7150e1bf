#include "cli/beat_display.h"

#include <gtest/gtest.h>

#include <string>

#include "audio/fake_wave_out.h"
#include "base/event_loop.h"
#include "cli/display_window.h"
#include "engine/metronome_engine.h"
#include "settings/scoped_folders.h"

namespace tactivo::cli {
namespace {

class TickCounter : public EngineListener {
public:
    void OnTick() override { ++ticks; }
    int ticks = 0;
};

// The engine playing on a fake device, on a loop whose clock moves only when the test says.
class BeatDisplayTest : public ::testing::Test {
protected:
    BeatDisplayTest() {
        layer.RefreshDevices();
        EXPECT_TRUE(engine.Attach(window));
        EXPECT_TRUE(engine.AddListener(&counter));
    }
    ~BeatDisplayTest() override { engine.Detach(); }

    // What the display prints while `step` runs: its lines go to standard output.
    template <class Step>
    static std::string Printed(Step step) {
        testing::internal::CaptureStdout();
        step();
        return testing::internal::GetCapturedStdout();
    }

    static std::string LastLine(const std::string& out) {
        const std::size_t end = out.find_last_of('\n');
        if (end == std::string::npos) return "";
        const std::size_t start = end == 0 ? std::string::npos : out.find_last_of('\n', end - 1);
        return out.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1));
    }

    test::FreshSettingsFolders folders;
    FakeWaveOutLayer layer;
    ScopedWaveOutLayer useFake{layer};
    ManualClock clock{5000};
    EventLoop loop{clock};
    DisplayWindow window{loop, 50};
    MetronomeEngine engine{loop, StoredSettings::kLeaveUnchanged};
    TickCounter counter;
};

TEST_F(BeatDisplayTest, ThePacedTickShowsEachBeatAsItComesAndOnlyThen) {
    // 92 bpm: a beat of 28760 frames at 44100 Hz, 652.15 ms, which no 50 ms step meets.
    ASSERT_EQ(engine.GetTempo(), 92);
    ASSERT_TRUE(engine.Start());
    BeatDisplay display(engine, window, false);
    bool added = false;
    EXPECT_NE(Printed([&] { added = engine.AddListener(&display); }).find("beat 1/4 >"), std::string::npos);
    ASSERT_TRUE(added);
    const ScopedDisplayPacer paced(window, display);
    Printed([&] { loop.Advance(60); });  // the first tick, started before the pacer was set
    EXPECT_EQ(display.MsUntilLineChanges(), 653 - 60);
    const int ticksBefore = counter.ticks;

    EXPECT_EQ(Printed([&] { loop.Advance(652 - 60); }), "");
    EXPECT_NE(LastLine(Printed([&] { loop.Advance(2); })).find("beat 2/4"), std::string::npos);
    // Three more beats: one tick each, where 50 ms ticks would have run 39 times.
    const std::string out = Printed([&] { loop.Advance(3 * 653); });
    EXPECT_NE(LastLine(out).find("beat 1/4 > bar 2"), std::string::npos) << out;
    EXPECT_EQ(counter.ticks - ticksBefore, 4);
    EXPECT_NE(LastLine(Printed([&] { engine.Stop(); })).find("stopped"), std::string::npos);
}

TEST_F(BeatDisplayTest, ALatencyLearntLaterNeverTakesTheCounterBack) {
    ASSERT_EQ(engine.GetTempo(), 92);  // a beat of 652.15 ms
    ASSERT_TRUE(engine.Start());
    BeatDisplay display(engine, window, false);
    Printed([&] { engine.AddListener(&display); });
    EXPECT_NE(LastLine(Printed([&] { loop.Advance(700); })).find("beat 2/4"), std::string::npos);
    // The device now reports that its first frame came 150 ms later than thought: by the new
    // start the first beat is still sounding at the next tick (the 50 ms one: no pacer).
    layer.SetOutputLatencyMs(150);
    EXPECT_EQ(Printed([&] { loop.Advance(60); }), "");
    // 610 ms after the new start: the next change is beat 3, at 1305 ms, not beat 2 again.
    EXPECT_EQ(display.MsUntilLineChanges(), 1305 - 610);
    EXPECT_NE(LastLine(Printed([&] { loop.Advance(800); })).find("beat 3/4"), std::string::npos);
    engine.Stop();
}

TEST_F(BeatDisplayTest, PracticeBarsShowTheBarHeardItsTempoAndWhetherItIsMuted) {
    engine.SetTempo(120);  // a beat of 22050 frames, 500 ms; a bar of 2 s
    PracticeOptions practice;
    practice.countInBars = 1;
    practice.rampTo = 130;
    practice.rampStep = 5;
    practice.rampBars = 1;
    practice.playBars = 1;
    practice.muteBars = 1;
    engine.SetPractice(practice);
    ASSERT_TRUE(engine.Start());
    BeatDisplay display(engine, window, false);
    const std::string first = Printed([&] { engine.AddListener(&display); });
    EXPECT_NE(LastLine(first).find("120 bpm"), std::string::npos) << first;
    EXPECT_NE(LastLine(first).find("beat 1/4 > bar -1  count-in"), std::string::npos) << first;
    const ScopedDisplayPacer paced(window, display);
    // The middle of a beat at each step, well clear of the beats' edges.
    const struct {
        std::int32_t atMs;
        const char* shows;
    } steps[] = {
        {1750, "120 bpm Allegro  measure 4  subdivision None  beat 4/4   bar -1  count-in"},
        {2250, "120 bpm Allegro  measure 4  subdivision None  beat 1/4 > bar 1"},
        // Bar 2: 125 bpm, beats of 21168 frames (480 ms), silenced by the gap trainer.
        {4240, "125 bpm Allegro  measure 4  subdivision None  beat 1/4 > bar 2  muted"},
        {4720, "125 bpm Allegro  measure 4  subdivision None  beat 2/4   bar 2  muted"},
        {5920 + 240, "130 bpm Allegro  measure 4  subdivision None  beat 1/4 > bar 3"},
    };
    std::int32_t now = 0;
    for (const auto& step : steps) {
        const std::string out = Printed([&] { loop.Advance(step.atMs - now); });
        now = step.atMs;
        EXPECT_EQ(LastLine(out), step.shows) << "at " << step.atMs << " ms: " << out;
    }
    // A tempo change starts the trainers again at bar 1, without a second count-in.
    const std::string changed = Printed([&] {
        engine.SetTempo(100);
        loop.Advance(100);
    });
    EXPECT_NE(LastLine(changed).find("100 bpm"), std::string::npos) << changed;
    EXPECT_NE(LastLine(changed).find("bar 1"), std::string::npos) << changed;
    EXPECT_EQ(changed.find("count-in"), std::string::npos) << changed;
    engine.Stop();
}

}  // namespace
}  // namespace tactivo::cli

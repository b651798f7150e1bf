/*
 * Drives a MetronomeEngine against a fake sound device, a hand-moved clock and settings folders of
 * its own, and checks what it notifies, stores and queues. A test attaches the engine, changes or
 * plays it, advances the loop so that its timers fire, then compares the listener's recorded
 * lines. Timers follow the manual clock, but the player's feeder is a real thread, so tests that
 * look at queued buffers poll with a bound. Stored settings are written before the construction,
 * attach, start or reload that takes them up.
 */
#include "engine/metronome_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "audio/beat_map.h"
#include "audio/fake_wave_out.h"
#include "audio/sound_file.h"
#include "base/event_loop.h"
#include "base/text_encoding.h"
#include "engine/event_loop_window.h"
#include "audio/output_levels.h"
#include "audio/playback_chain.h"
#include "engine/levelled_sound.h"
#include "settings/data_folder.h"
#include "settings/record_file.h"
#include "settings/scoped_folders.h"
#include "settings/settings_store.h"
#include "support/wave_fixture.h"

namespace tactivo {
namespace {

// Every notification as a line, in order.
class RecordingListener : public EngineListener {
public:
    // The index is a position in the engine's table, not the number of beats: "measure 3 4" is
    // index 3, whose name is 4.
    void OnMeasureChanged(std::int32_t index, std::u16string_view name) override {
        Add("measure " + std::to_string(index) + " " + Utf8FromUtf16(name));
    }
    void OnSubDivChanged(std::int32_t index, std::u16string_view name) override {
        Add("subdiv " + std::to_string(index) + " " + Utf8FromUtf16(name));
    }
    void OnTempoChanged(std::int32_t bpm, std::u16string_view marking) override {
        Add("tempo " + std::to_string(bpm) + " " + Utf8FromUtf16(marking));
    }
    // std::to_string promotes the 8-bit level to int, so -127 is recorded as the text "-127" and
    // not as a character.
    void OnVolumeChanged(const std::int8_t& level) override { Add("volume " + std::to_string(level)); }
    void OnPlaybackStarted() override { Add("started"); }
    void OnPlaybackStopped() override { Add("stopped"); }
    void OnTick() override { Add("tick"); }
    void OnStartupDelayElapsed() override { Add("startup"); }
    void OnLongPlay() override { Add("long"); }
    void OnTransportMoved() override { Add("transport"); }

    // Ticks, long-play and start-up notices are counted, not listed, so that the lists stay
    // readable over long runs.
    std::vector<std::string> events;
    // Take leaves the three counters alone, so a test that measures one span notes the count
    // beforehand or sets it to 0.
    int ticks = 0;
    int longPlays = 0;
    int startups = 0;

    // Hands out the list and leaves an empty one, so the next Take holds just what came in
    // between. Tests also call it for that effect alone, to drop notices from their set-up.
    std::vector<std::string> Take() { return std::exchange(events, {}); }

private:
    // Sorts by the exact text the callbacks pass, so a notice that should be counted needs both
    // its own branch here and the same spelling in its callback.
    void Add(std::string event) {
        if (event == "tick") {
            ++ticks;
        } else if (event == "long") {
            ++longPlays;
        } else if (event == "startup") {
            ++startups;
        } else {
            events.push_back(std::move(event));
        }
    }
};

std::string StoredText(std::u16string_view subkey, std::u16string_view value) {
    std::u16string text;
    if (!ReadSettingText(subkey, value, u"", text)) return "<none>";
    return Utf8FromUtf16(text);
}

// Sizes the buffer in samples, frames times channels, while Read counts in frames. The Seek makes
// the result independent of earlier reads; the source is left positioned after what was read.
std::vector<Sample> ReadFrames(const SourceRef& source, std::int32_t frames) {
    std::vector<Sample> out(static_cast<std::size_t>(frames) * source->Channels());
    source->Seek(0);
    source->Read(out.data(), frames);
    return out;
}

// Goes through DataSubfolder on each call, the look-up that also fills the folder with the default
// sounds, so the path is good even before an engine has loaded anything.
std::u16string DefaultSound(const char* name) {
    return Utf16FromPath(DataSubfolder(kMetronomeFolder) / name);
}

// Puts a sound path in the options record under the slot's key, such as "Accent" or "Beat". The
// record is closed again before the return; the engine takes the path up at its next Attach or
// ReloadSoundSettings.
void StoreUserSound(std::u16string_view key, const std::filesystem::path& path) {
    RecordFile options;
    options.OpenOrCreate(DataSubfolder(kMiscFolder), kOptionsRecord);
    options.SetText(key, Utf16FromPath(path));
    options.Close();
}

class MetronomeEngineTest : public ::testing::Test {
protected:
    // Runs after the members are built, the engine included, so the engine already exists when the
    // device list is refreshed.
    MetronomeEngineTest() { layer.RefreshDevices(); }
    // Also runs after tests that never attached or that detached themselves, so Detach has to
    // accept both. A test that registers a listener of its own must detach earlier, since its
    // locals are gone by now.
    ~MetronomeEngineTest() override { engine->Detach(); }

    // ASSERT_TRUE returns from this helper only. After a failed attach the test body goes on, with
    // the failure recorded.
    void Attach() { ASSERT_TRUE(engine->Attach(window)); }

    // Registering brings a listener up to date with a burst of notices; Take drops them so that
    // the test's first list starts with its own action.
    void AttachAndListen() {
        Attach();
        ASSERT_TRUE(engine->AddListener(&listener));
        listener.Take();
    }

    // Waits for the player's feeder, a real thread, to have queued every buffer it can; the
    // bound only keeps a broken build from hanging the run.
    bool QueueFilled() {
        // At most 2000 waits of 5 ms, about 10 seconds. This is real time: the manual clock does
        // not move here, so no timer of the engine comes due.
        for (int step = 0; step < 2000 && layer.QueuedCount() < WaveOutDevice::kSlotCount; ++step) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Asks again after the loop, so running out of steps is reported as false instead of
        // passing for a full queue.
        return layer.QueuedCount() == WaveOutDevice::kSlotCount;
    }

    // Declaration order matters. The folders and the fake layer must be in place before the engine
    // is constructed, because its constructor already reads stored settings and sets the device
    // volume. Destruction runs in reverse, so the engine goes first, while its listener, window
    // and loop still exist.
    test::FreshSettingsFolders folders;
    // The names' positions are the device numbers: "Second Device" is device 1 in the volume and
    // open checks.
    FakeWaveOutLayer layer{{"Fake Device", "Second Device"}};
    ScopedWaveOutLayer useFake{layer};
    ManualClock clock{5000};
    EventLoop loop{clock};
    EventLoopWindow window{loop};
    RecordingListener listener;
    std::unique_ptr<MetronomeEngine> engine = std::make_unique<MetronomeEngine>(loop);
};

TEST_F(MetronomeEngineTest, AttachWithNothingStoredGivesTheDefaultRhythmAndStoresIt) {
    Attach();
    std::u16string measure, subdivision;
    EXPECT_EQ(engine->GetMeasure(&measure), 3);
    EXPECT_EQ(measure, u"4");
    EXPECT_EQ(engine->GetSubdivision(&subdivision), 0);
    EXPECT_EQ(subdivision, u"None");
    EXPECT_EQ(engine->GetTempo(), 92);
    // Integer division drops the fraction: 2646000 / 92 gives 28760 frames a beat, the figure
    // behind the other frame counts at the default tempo.
    EXPECT_EQ(engine->Rhythm().samplesPerBeat, 44100 * 60 / 92);

    // Written back where they differ from a fresh record (measure 0, subdivision 0, tempo 0).
    EXPECT_EQ(StoredText(u"Settings", u"Measure"), "3");
    EXPECT_EQ(StoredText(u"Settings", u"Tempo"), "92");
    // The default subdivision is 0, the same as in a fresh record, so there is no difference to
    // write and the value stays absent.
    EXPECT_EQ(StoredText(u"Settings", u"SubDiv"), "<none>");
}

TEST_F(MetronomeEngineTest, AttachTakesStoredValuesAndIgnoresOutOfRangeOnes) {
    struct Case {
        std::int32_t measure, subdiv, tempo;
        std::int32_t wantMeasure, wantSubdiv, wantTempo;
    } cases[] = {
        {5, 2, 120, 5, 2, 120},
        {12, 8, 300, 0, 0, 280},  // indices past the tables stay at the fresh record's
        {-1, -1, 5, 0, 0, 10},
    };
    // Each engine is built before its values are written, which shows that Attach is what reads
    // rhythm and tempo. Indices and tempo are treated differently: measure 12 is dropped, leaving
    // 0, while tempo 300 is pulled to the limit, 280.
    for (const auto& c : cases) {
        auto fresh = std::make_unique<MetronomeEngine>(loop);
        WriteSettingInt(u"Settings", u"Measure", c.measure);
        WriteSettingInt(u"Settings", u"SubDiv", c.subdiv);
        WriteSettingInt(u"Settings", u"Tempo", c.tempo);
        ASSERT_TRUE(fresh->Attach(window));
        EXPECT_EQ(fresh->GetMeasure(), c.wantMeasure) << c.measure;
        EXPECT_EQ(fresh->GetSubdivision(), c.wantSubdiv) << c.subdiv;
        EXPECT_EQ(fresh->GetTempo(), c.wantTempo) << c.tempo;
        const std::int32_t beat = 44100 * 60 / c.wantTempo;
        EXPECT_EQ(fresh->Rhythm().samplesPerBeat, beat);
        // Subdivision index n splits a beat into n + 1 clicks. In the first case 120 bpm gives
        // 22050 frames a beat, and index 2 gives 7350 a click.
        EXPECT_EQ(fresh->Rhythm().samplesPerClick, beat / (c.wantSubdiv + 1));
        fresh->Detach();
    }
}

TEST_F(MetronomeEngineTest, TempoAtTheLimitOnlyTellsTheListenersTheClampedValue) {
    AttachAndListen();
    ASSERT_TRUE(engine->SetTempo(280));
    ASSERT_TRUE(engine->Start());
    ASSERT_TRUE(engine->IsPlaying());
    // Removing the stored tempo makes a needless write visible: had the second SetTempo stored 280
    // again, the value would be back.
    ASSERT_TRUE(DeleteSettingValue(u"Settings", u"Tempo"));
    listener.Take();
    const auto opensBefore = layer.OpenCalls().size();

    // 300 is clamped to 280, which is already the tempo, so the call returns false, stores nothing
    // and leaves playback alone. The listeners are still told, so a display showing the typed 300
    // can return to 280.
    EXPECT_FALSE(engine->SetTempo(300));
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{"tempo 280 Prestissimo"}));
    EXPECT_EQ(StoredText(u"Settings", u"Tempo"), "<none>");
    EXPECT_EQ(layer.OpenCalls().size(), opensBefore) << "no restart";
}

TEST_F(MetronomeEngineTest, SetTempoClampsStoresAndNotifies) {
    AttachAndListen();
    struct Case {
        std::int32_t bpm;
        const char* heard;
        const char* stored;
    } cases[] = {{5, "tempo 10 Largo", "10"}, {120, "tempo 120 Allegro", "120"},
                 {-40, "tempo 10 Largo", "10"}, {1000, "tempo 280 Prestissimo", "280"}};
    // The order of the cases counts. Each clamped value differs from the one before, 92, 10, 120,
    // 10, 280, so each call is a real change and returns true; with the two tens side by side the
    // second would return false.
    for (const auto& c : cases) {
        EXPECT_TRUE(engine->SetTempo(c.bpm)) << c.bpm;
        EXPECT_EQ(listener.Take(), (std::vector<std::string>{c.heard})) << c.bpm;
        EXPECT_EQ(StoredText(u"Settings", u"Tempo"), c.stored) << c.bpm;
    }
}

TEST_F(MetronomeEngineTest, OutOfRangeOrUnchangedIndicesAreIgnored) {
    AttachAndListen();
    // Attach has stored the default measure, so it is deleted here; otherwise the final check
    // could not tell that old value from one written by an ignored call.
    ASSERT_TRUE(DeleteSettingValue(u"Settings", u"Measure"));
    const struct {
        const char* what;
        std::function<bool()> call;
    } cases[] = {
        {"measure 12", [&] { return engine->SetMeasure(12); }},
        {"measure -1", [&] { return engine->SetMeasure(-1); }},
        {"measure unchanged", [&] { return engine->SetMeasure(3); }},
        {"subdivision 8", [&] { return engine->SetSubdivision(8); }},
        {"subdivision -1", [&] { return engine->SetSubdivision(-1); }},
        {"subdivision unchanged", [&] { return engine->SetSubdivision(0); }},
    };
    // Unlike an unchanged tempo, a refused or unchanged index is not even announced to the
    // listeners.
    for (const auto& c : cases) {
        EXPECT_FALSE(c.call()) << c.what;
        EXPECT_TRUE(listener.Take().empty()) << c.what;
        EXPECT_EQ(engine->GetMeasure(), 3) << c.what;
        EXPECT_EQ(engine->GetSubdivision(), 0) << c.what;
    }
    EXPECT_EQ(StoredText(u"Settings", u"Measure"), "<none>");
    EXPECT_EQ(StoredText(u"Settings", u"SubDiv"), "<none>");
}

TEST_F(MetronomeEngineTest, NewMeasureAndSubdivisionAreStoredAndHeard) {
    AttachAndListen();
    EXPECT_TRUE(engine->SetMeasure(5));
    EXPECT_TRUE(engine->SetSubdivision(2));
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{"measure 5 5(3+2)", "subdiv 2 3"}));
    EXPECT_EQ(StoredText(u"Settings", u"Measure"), "5");
    EXPECT_EQ(StoredText(u"Settings", u"SubDiv"), "2");
    // The beat is rounded down before it is split: 28760 / 3 gives 9586 frames a click.
    EXPECT_EQ(engine->Rhythm().samplesPerClick, (44100 * 60 / 92) / 3);
}

TEST_F(MetronomeEngineTest, TypedTempoIsAppliedOnce200MsAfterTheLastKeystroke) {
    AttachAndListen();
    ASSERT_TRUE(engine->Start());
    listener.Take();
    const auto opensBefore = layer.OpenCalls().size();

    // Requests fall at 0, 150 and 300 ms and each one starts the 200 ms wait again. The loop ends
    // at 450 ms, 150 after the last request, so the 50 ms that follow reach the due time at
    // exactly 500.
    for (std::int32_t typed : {1, 12, 120}) {
        EXPECT_TRUE(engine->RequestTempo(typed));
        loop.Advance(150);
    }
    EXPECT_EQ(engine->GetTempo(), 92) << "150 ms after the last keystroke";
    EXPECT_TRUE(listener.Take().empty());
    loop.Advance(50);
    EXPECT_EQ(engine->GetTempo(), 120);
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{"tempo 120 Allegro", "stopped", "started"}));
    // The count was taken after Start, so the one additional open belongs to the restart. Had 1
    // and 12 been applied as well, there would be more opens and more tempo notices.
    EXPECT_EQ(layer.OpenCalls().size(), opensBefore + 1) << "one restart";
    loop.Advance(1000);
    EXPECT_TRUE(listener.Take().empty());
}

TEST_F(MetronomeEngineTest, RequestedTempoIsAppliedWhileStoppedToo) {
    AttachAndListen();
    // The request takes the raw 300; clamping to 280 shows only once the delay has passed and the
    // tempo is set.
    engine->RequestTempo(300);
    loop.Advance(200);
    EXPECT_EQ(engine->GetTempo(), 280);
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{"tempo 280 Prestissimo"}));
}

TEST_F(MetronomeEngineTest, ChangeWhilePlayingStartsAgainAtTheAccent) {
    AttachAndListen();
    ASSERT_TRUE(engine->Start());
    ASSERT_TRUE(QueueFilled());
    // A copy of what was written so far. Its length is also the index of the first buffer of the
    // second playback, used in the last check.
    const auto firstPlayback = layer.Written();
    // Moves the time away from the first start, so the start time checked below can only match if
    // the restart set it anew.
    clock.Advance(7000);
    listener.Take();

    ASSERT_TRUE(engine->SetSubdivision(2));
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{"subdiv 2 3", "stopped", "started"}));
    EXPECT_EQ(engine->GetPlaybackStartTime(), clock.NowMs());
    ASSERT_TRUE(QueueFilled());
    const auto all = layer.Written();
    ASSERT_GT(all.size(), firstPlayback.size());
    // Both playbacks open with the accent. A first buffer (4410 frames) and the limiter's
    // look-ahead (3780) end before the first subdivision click (9586), so they must agree.
    EXPECT_EQ(all[firstPlayback.size()].samples, firstPlayback.front().samples);
}

TEST_F(MetronomeEngineTest, PracticeChangedWhilePlayingGoesOnWithoutARestart) {
    AttachAndListen();
    PracticeOptions gap;
    gap.playBars = 1;
    gap.muteBars = 1;
    PracticeOptions withPoly = gap;
    withPoly.polyClicks = 3;
    const struct {
        const char* name;
        PracticeOptions options;
        std::vector<std::string> heard;
    } cases[] = {
        {"a trainer", gap, {}},
        // The click sound stands by as the second voice from the start.
        {"a second voice", withPoly, {}},
        {"another count of it", [&] { auto o = withPoly; o.polyClicks = 5; return o; }(), {}},
        {"back to none", PracticeOptions{}, {}},
    };
    ASSERT_TRUE(engine->Start());
    listener.Take();
    // The options build on one another and playback is never stopped between rows, so each row
    // tests the step from the row before it, not from a fresh start.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine->SetPractice(c.options);
        EXPECT_EQ(listener.Take(), c.heard);
        EXPECT_TRUE(engine->IsPlaying());
        EXPECT_EQ(engine->Practice(), c.options);
    }
    // A sound of its own for the second voice is one the track was not made with.
    const auto own = folders.root / "poly.wav";
    test::WriteWave16(own, 44100, 1, test::ToneSamples(3000, 44100));
    // The playing track has the click sound ready as second voice. A different sound cannot be
    // slipped into it, so a new track is made and the listeners hear a stop and a start.
    engine->SetPractice(withPoly, OpenLevelledSound(Utf16FromUtf8(own.string()), 0));
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{"stopped", "started"}));
    EXPECT_TRUE(engine->IsPlaying());
    ASSERT_TRUE(engine->Stop());
    EXPECT_FALSE(engine->PlayingPracticeBar());
}

TEST_F(MetronomeEngineTest, AnOutputThatPublishesTheBarsHasThemAndANewTrackWhenAChangeMovesThem) {
    layer.SetPublishesBeats(true);
    AttachAndListen();
    PracticeOptions countIn;
    countIn.countInBars = 2;
    // Set before Start, so the count-in belongs to the first track; the map is then checked to
    // begin after it.
    engine->SetPractice(countIn);
    ASSERT_TRUE(engine->Start());
    listener.Take();
    // 4/4 at 92: bar 1 beat 1 at frame 0, the count-in left out.
    const std::int64_t bar = 4 * (44100 * 60 / 92);
    ASSERT_TRUE(layer.PublishedBeatMap());
    EXPECT_EQ(layer.PublishedBeatMap()->At(bar), (BeatPosition{2, 1, 0, 4, 4, 92.0, 4 * 1920.0}));

    PracticeOptions ramp = countIn;
    ramp.rampTo = 100;
    ramp.rampBars = 1;
    PracticeOptions rampAndGap = ramp;
    rampAndGap.playBars = 3;
    rampAndGap.muteBars = 1;
    PracticeOptions withPoly = rampAndGap;
    withPoly.polyClicks = 3;
    const struct {
        const char* name;
        PracticeOptions options;
        std::vector<std::string> heard;
        double secondBarBpm;
    } cases[] = {
        {"a gap trainer leaves the bars where they are", [&] { auto o = countIn; o.playBars = 1; o.muteBars = 1; return o; }(),
         {}, 92.0},
        {"a tempo trainer moves them", ramp, {"stopped", "started"}, 97.0},
        {"a gap on top of it does not", rampAndGap, {}, 97.0},
        {"nor does a second voice", withPoly, {}, 97.0},
        {"back to the plain bars", PracticeOptions{}, {"stopped", "started"}, 92.0},
    };
    // Each row is compared with the one before it. A restart is due only when the published bars
    // would no longer be right: gaps and a second voice change what sounds, a ramp changes where
    // the bars lie.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine->SetPractice(c.options);
        EXPECT_EQ(listener.Take(), c.heard);
        ASSERT_TRUE(engine->IsPlaying());
        ASSERT_TRUE(layer.PublishedBeatMap());
        // Frame 115040 is the start of bar 2 with the ramp too, because bar 1 still runs at 92.
        // The ramp shows there as 97 bpm, on its way to 100.
        EXPECT_EQ(layer.PublishedBeatMap()->At(bar).bpm, c.secondBarBpm);
    }
}

TEST_F(MetronomeEngineTest, DisplayStartsWhenTheFirstFrameIsHeard) {
    AttachAndListen();
    ASSERT_TRUE(engine->Start());
    const std::uint32_t started = clock.NowMs();
    EXPECT_EQ(engine->GetPlaybackStartTime(), started) << "no latency reported yet";

    // The device learns its latency once it plays; the display follows it from then on.
    layer.SetOutputLatencyMs(180);
    // The new latency is picked up as the loop runs. The start time moves to 180 ms after the
    // original start, not after the moment the latency became known.
    loop.Advance(20);
    EXPECT_EQ(engine->GetPlaybackStartTime(), started + 180);

    // Stopped, the last playback keeps the start it was shown with.
    ASSERT_TRUE(engine->Stop());
    EXPECT_EQ(engine->GetPlaybackStartTime(), started + 180);

    // A new playback starts from its own moment and reads the latency afresh.
    layer.SetOutputLatencyMs(40);
    clock.Advance(5000);
    ASSERT_TRUE(engine->Start());
    // Read right after Start, without advancing the loop: a latency the device already reports
    // counts at once, and nothing of the earlier 180 ms is left.
    EXPECT_EQ(engine->GetPlaybackStartTime(), clock.NowMs() + 40);
}

// On an output that follows a transport, the feeder lays the track afresh for each move: the
// bars from the point on, the old buffers handed back, the new ones queued; the listeners hear
// of it, and nothing counts as heard while the transport stands.
TEST_F(MetronomeEngineTest, AMovedTransportGetsATrackLaidFromItsPointAndTheDisplayWaitsWhileItStands) {
    // Set before Start, so the playback opens on an output that follows a transport and waits from
    // its first moment.
    layer.SetFollowsTransport(true);
    AttachAndListen();
    ASSERT_TRUE(engine->Start());
    listener.Take();
    ASSERT_TRUE(QueueFilled());
    EXPECT_TRUE(engine->WaitsForTransport());
    EXPECT_EQ(engine->HeardFrame(), std::nullopt);
    // The queue is full and the transport stands, so the counts are steady here; what is written
    // beyond them comes from the move.
    const std::size_t before = layer.Written().size();
    const int resets = layer.ResetCount();

    // Into the second beat of bar 3 at the rhythm's own tempo.
    const std::int64_t beat = engine->Rhythm().samplesPerBeat;
    // Bars 1 and 2 take 8 beats, so 9 beats in is the second beat of bar 3, and a third of a beat
    // more lands between clicks: 258840 + 9586 = frame 268426.
    const std::int64_t point = 9 * beat + beat / 3;
    layer.MoveTransport(TransportPoint{point, std::nullopt});
    // The feeder does the relaying on its own thread. Waiting for a whole queue's worth of new
    // buffers makes sure that the reset and the refill are both over before they are counted.
    for (int step = 0; step < 2000 && layer.Written().size() < before + WaveOutDevice::kSlotCount; ++step) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(layer.RelaidTracks(), (std::vector<FakeWaveOutLayer::Relaid>{{1, point}}));
    EXPECT_EQ(layer.ResetCount(), resets + 1);
    EXPECT_EQ(layer.QueuedCount(), WaveOutDevice::kSlotCount) << "every slot freed and filled again";

    // What was queued after the move is the track relocated there, frame for frame.
    SourceRef reference = PlaybackChain(engine->NewClickTrack());
    ASSERT_EQ(reference->Relocate(TransportPoint{point, std::nullopt}), point);
    const std::vector<FakeWaveOutLayer::WrittenBuffer> written = layer.Written();
    ASSERT_GT(written.size(), before);
    // A beat and more: the next click is two thirds of a beat on.
    std::vector<std::int16_t> got;
    // The next click is 28760 - 9586 = 19174 frames on, and eight buffers of 4410 frames hold
    // 35280, enough to reach it.
    for (std::size_t b = before; b < before + 8 && b < written.size(); ++b) {
        got.insert(got.end(), written[b].samples.begin(), written[b].samples.end());
    }
    std::vector<Sample> frames(got.size());
    // got counts 16-bit samples over all channels while Read wants frames, hence the division by
    // the channel count.
    reference->Read(frames.data(), static_cast<std::int32_t>(got.size() / reference->Channels()));
    std::vector<std::int16_t> want(got.size());
    InternalTo16Bit(frames.data(), want.data(), want.size());
    EXPECT_EQ(got, want);
    // Guards the comparison above: two stretches of silence would be equal as well, so a click
    // must lie within the range.
    EXPECT_TRUE(std::any_of(want.begin(), want.end(), [](std::int16_t v) { return v != 0; }));

    // The feeder's notice waits in the loop, so the listener hears it on this thread and only when
    // the loop runs.
    loop.RunPending();
    EXPECT_EQ(listener.Take(), std::vector<std::string>{"transport"});
    layer.SetTransportPlays(true);
    // The loop has to be run in each round as well as waited for: the change comes from the feeder
    // thread, but it is delivered here by RunPending.
    for (int step = 0; step < 2000 && listener.events.empty(); ++step) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        loop.RunPending();
    }
    EXPECT_EQ(listener.Take(), std::vector<std::string>{"transport"});
    EXPECT_FALSE(engine->WaitsForTransport());
    EXPECT_NE(engine->HeardFrame(), std::nullopt);
}

TEST_F(MetronomeEngineTest, LongPlayIsToldOnEveryTickAfterThreeMinutesOfOnePlayback) {
    AttachAndListen();
    ASSERT_TRUE(engine->Start());
    loop.Advance(180000);
    EXPECT_GT(listener.ticks, 0);
    EXPECT_EQ(listener.longPlays, 0) << "exactly 180 s is not yet more than 180 s";
    loop.Advance(50);
    EXPECT_GE(listener.longPlays, 1);
    const int before = listener.longPlays;
    loop.Advance(100);
    // The count is per tick and not per playback: 100 ms at one tick every 10 ms makes 10 more.
    EXPECT_EQ(listener.longPlays - before, 10) << "one a tick, at the 10 ms minimum interval";

    // A restart postpones it by another three minutes.
    ASSERT_TRUE(engine->SetMeasure(4));
    // The changed measure restarted playback, so the three minutes count from there: silent at 179
    // s, told again by 181 s.
    listener.longPlays = 0;
    loop.Advance(179000);
    EXPECT_EQ(listener.longPlays, 0);
    loop.Advance(2000);
    EXPECT_GT(listener.longPlays, 0);
}

TEST_F(MetronomeEngineTest, TicksRunWhilePlayingAndTheFirstAfterAStopSaysStoppedOnceMore) {
    AttachAndListen();
    ASSERT_TRUE(engine->Start());
    loop.Advance(100);
    EXPECT_EQ(listener.ticks, 10);
    ASSERT_TRUE(engine->Stop());
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{"started", "stopped"}));
    // The tick timer outlives Stop by one tick, which repeats "stopped" and then ends the timer.
    // That makes 11 ticks and a second "stopped" in the list.
    loop.Advance(10);
    EXPECT_EQ(listener.ticks, 11);
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{"stopped"}));
    loop.Advance(1000);
    EXPECT_EQ(listener.ticks, 11) << "the tick timer ended";
}

// A window that draws on a schedule of its own.
class ScheduledListener : public RecordingListener {
public:
    // RecordingListener keeps the base class's answer and gets the regular ticks; this override is
    // the only difference between the two.
    bool DrawsOnTick() const override { return false; }
};

TEST_F(MetronomeEngineTest, WithoutAListenerDrawingOnTheTickItComesOnlyForTheLongPlay) {
    Attach();
    ScheduledListener scheduled;
    ASSERT_TRUE(engine->AddListener(&scheduled));
    ASSERT_TRUE(engine->Start());
    // With no one drawing on the tick, a single one is set for the first moment past 180000 ms,
    // which is why 180000 brings none and one more millisecond brings it.
    loop.Advance(180000);
    EXPECT_EQ(scheduled.ticks, 0);
    loop.Advance(1);
    EXPECT_EQ(scheduled.ticks, 1);
    EXPECT_EQ(scheduled.longPlays, 1);
    EXPECT_FALSE(loop.IsTimerPending(MetronomeEngine::kTickTimer)) << "told once, then no tick at all";
    loop.Advance(60000);
    EXPECT_EQ(scheduled.ticks, 1);

    // One that draws on it, registered while playing, gets the tick at its minimum at once.
    ASSERT_TRUE(engine->AddListener(&listener));
    loop.Advance(100);
    EXPECT_EQ(listener.ticks, 10);
    EXPECT_EQ(scheduled.longPlays, 11);
    engine->Detach();  // before the listener goes
}

TEST_F(MetronomeEngineTest, StartAndStopRefuseWhatIsAlreadySo) {
    AttachAndListen();
    EXPECT_FALSE(engine->Stop());
    EXPECT_TRUE(engine->Start());
    EXPECT_FALSE(engine->Start());
    EXPECT_TRUE(engine->Stop());
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{"started", "stopped"}));
}

TEST_F(MetronomeEngineTest, DeviceThatCannotOpenLeavesTheEngineStoppedAndSilent) {
    AttachAndListen();
    layer.SetAcceptedModes(false, false);
    // True says that the engine was stopped and took the request, not that sound is playing. After
    // a failed open only IsPlaying tells, and neither "started" nor "stopped" is sent.
    EXPECT_TRUE(engine->Start());
    EXPECT_FALSE(engine->IsPlaying());
    loop.Advance(1000);
    EXPECT_EQ(listener.ticks, 0);
    EXPECT_TRUE(listener.Take().empty());
}

TEST_F(MetronomeEngineTest, StartupDelayIsToldOnceASecondAfterAttach) {
    AttachAndListen();
    // Attaching takes no time on the manual clock, so these 999 ms count from the attach itself,
    // one short of the delay.
    loop.Advance(999);
    EXPECT_EQ(listener.startups, 0);
    loop.Advance(1);
    EXPECT_EQ(listener.startups, 1);
    loop.Advance(5000);
    EXPECT_EQ(listener.startups, 1);
}

TEST_F(MetronomeEngineTest, NewListenerIsBroughtUpToDateWithFiveNotifications) {
    // Written after the fixture built its engine, so the -127 heard below shows that Attach reads
    // the stored level again and clamps it.
    WriteSettingInt(u"Settings", u"Volume", -200);
    Attach();
    ASSERT_TRUE(engine->AddListener(&listener));
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{"measure 3 4", "subdiv 0 None", "tempo 92 Andante",
                                                         "volume -127", "stopped"}));
    ASSERT_TRUE(engine->Start());
    RecordingListener late;
    ASSERT_TRUE(engine->AddListener(&late));
    // The last of the five notices gives the playback state, so a listener that joins late hears
    // "started" although it missed the start.
    EXPECT_EQ(late.Take().back(), "started");
    engine->Detach();  // before the local listener goes
}

TEST_F(MetronomeEngineTest, ListenersAreRefusedWhenNullTwiceOrBeyondSixteen) {
    Attach();
    // Created at full size and never grown, since the engine keeps pointers to the elements and a
    // reallocation would leave them dangling.
    std::vector<RecordingListener> many(17);
    EXPECT_FALSE(engine->AddListener(nullptr));
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(engine->AddListener(&many[i])) << i;
    EXPECT_FALSE(engine->AddListener(&many[0])) << "already registered";
    EXPECT_FALSE(engine->AddListener(&many[16])) << "a seventeenth";
    EXPECT_TRUE(many[16].Take().empty());

    // All sixteen hear a change; the refused one does not.
    for (auto& l : many) l.Take();
    // Index 1 is the measure named 2. The lists were emptied just before, so each registered
    // listener should hold this one line.
    engine->SetMeasure(1);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(many[i].Take(), (std::vector<std::string>{"measure 1 2"})) << i;
    EXPECT_TRUE(many[16].Take().empty());
    engine->Detach();  // before the local listeners go
}

TEST_F(MetronomeEngineTest, DetachStopsForgetsListenersAndEndsTheTimers) {
    AttachAndListen();
    ASSERT_TRUE(engine->Start());
    // Leaves a typed tempo waiting when Detach comes, so the test can see that it is never
    // applied.
    engine->RequestTempo(150);
    listener.Take();
    engine->Detach();
    EXPECT_FALSE(engine->IsPlaying());
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{"stopped"}));
    // Noted after Detach, so the check covers just the time after it: neither regular ticks nor
    // the closing one after a stop may arrive.
    const int ticks = listener.ticks;
    loop.Advance(5000);
    EXPECT_EQ(listener.ticks, ticks);
    EXPECT_EQ(engine->GetTempo(), 92) << "the typed tempo died with the window's timers";
    // The engine stays usable without a window: the measure may still be set, only no listener is
    // left to hear of it.
    engine->SetMeasure(2);
    EXPECT_TRUE(listener.Take().empty());
}

TEST_F(MetronomeEngineTest, MasterLevelIsClampedStoredAndSetOnTheDevice) {
    AttachAndListen();
    // The law: 1 at -48 dB and below, then 1424 a step up to full volume, both channels alike.
    auto volumeFor = [](int level) -> std::uint32_t {
        // The lower branch also keeps a negative sum out of the unsigned product. Examples: -10
        // gives 38 * 1424 = 54112, while -1 gives 66928 and is capped at 65535.
        const std::uint32_t v = level <= -48 ? 1u : std::min<std::uint32_t>((level + 48) * 1424u, 65535u);
        // The device volume holds one channel in the low 16 bits and the other in the high 16
        // bits.
        return v | (v << 16);
    };
    struct Case {
        std::int32_t level;
        const char* stored;
        int applied;
    } cases[] = {{200, "127", 127}, {-10, "-10", -10}, {-300, "-127", -127}};
    for (const auto& c : cases) {
        EXPECT_TRUE(engine->SetVolume(c.level));
        EXPECT_EQ(StoredText(u"Settings", u"Volume"), c.stored) << c.level;
        EXPECT_EQ(listener.Take(), (std::vector<std::string>{"volume " + std::to_string(c.applied)}));
        std::uint32_t volume = 0;
        ASSERT_EQ(layer.GetVolume(kWaveMapper, volume), kWaveOk);
        EXPECT_EQ(volume, volumeFor(c.applied)) << c.level;
    }
    const std::int8_t lowest = -128;
    // ApplyVolume takes the 8-bit level as it is, so -128 is stored, whereas SetVolume stops at
    // -127.
    EXPECT_TRUE(engine->ApplyVolume(lowest));
    EXPECT_EQ(StoredText(u"Settings", u"Volume"), "-128");
}

TEST_F(MetronomeEngineTest, StoredLevelReachesTheStoredDeviceFromTheStart) {
    WriteSettingText(u"Settings", u"SoundOutDevice", u"[MME] Second Device");
    WriteSettingInt(u"Settings", u"Volume", -30);
    // Constructing is enough, no Attach follows: the level must be on the chosen device before
    // anything is played. (48 - 30) * 1424 gives 25632 per channel.
    MetronomeEngine fresh(loop);
    std::uint32_t volume = 0;
    ASSERT_EQ(layer.GetVolume(1, volume), kWaveOk);
    const std::uint32_t v = (-30 + 48) * 1424u;
    EXPECT_EQ(volume, v | (v << 16));
}

TEST_F(MetronomeEngineTest, DeviceChosenAfterTheLevelWasSetPlaysAtThatLevel) {
    AttachAndListen();
    engine->SetVolume(-20);
    WriteSettingText(u"Settings", u"SoundOutDevice", u"[MME] Second Device");
    // Start looks up the chosen device again and gives it the current level. When the level was
    // set this device was not yet the chosen one, so without that step it would play at its own
    // volume. Expected per channel is 28 * 1424 = 39872.
    ASSERT_TRUE(engine->Start());
    ASSERT_EQ(layer.OpenCalls().back().device, 1);
    std::uint32_t volume = 0;
    ASSERT_EQ(layer.GetVolume(1, volume), kWaveOk);
    const std::uint32_t v = (-20 + 48) * 1424u;
    EXPECT_EQ(volume, v | (v << 16));
}

TEST_F(MetronomeEngineTest, StoredUserSoundThatNoLongerExistsIsForgottenAndTheDefaultPlays) {
    const auto missing = folders.root / "gone.wav";
    StoreUserSound(u"Accent", missing);
    Attach();

    // Opens a record of its own, so the check sees what is on disk and not what the engine holds
    // in memory.
    RecordFile onDisk;
    ASSERT_TRUE(onDisk.Open(DataSubfolder(kMiscFolder), kOptionsRecord));
    EXPECT_EQ(onDisk.GetText(u"Accent"), u"");
    EXPECT_EQ(engine->SoundPath(SoundSlot::kAccent), DefaultSound("accent.wav"));

    const SourceRef defaultAccent = OpenSoundFile(DefaultSound("accent.wav"));
    const std::int32_t frames = defaultAccent->GetLength();
    ASSERT_GT(frames, 0);
    EXPECT_EQ(engine->Rhythm().accentSound->GetLength(), frames);
    // Compares the samples as well as the length, since another sound could happen to be as long.
    EXPECT_EQ(ReadFrames(engine->Rhythm().accentSound, frames), ReadFrames(defaultAccent, frames));
}

TEST_F(MetronomeEngineTest, UsableUserSoundReplacesTheDefault) {
    // The second name holds the byte 0xE9 (Latin-1), which is no UTF-8: stored in the record
    // and read back, it still names the same file.
    for (const char* name : {"own-beat.wav", "caf\xE9-beat.wav"}) {
        const auto own = folders.root / name;
        test::WriteWave16(own, 44100, 1, test::ToneSamples(3000, 44100));
        StoreUserSound(u"Beat", own);
        // The same engine is attached again in each round, after the Detach at the end of the
        // last, so this also covers attaching a second time.
        Attach();
        EXPECT_EQ(engine->SoundPath(SoundSlot::kBeat), Utf16FromPath(own)) << name;
        EXPECT_EQ(PathFromUtf16(engine->SoundPath(SoundSlot::kBeat)), own) << name;
        EXPECT_EQ(engine->Rhythm().beatSound->GetLength(), 3000) << name;
        RecordFile onDisk;
        ASSERT_TRUE(onDisk.Open(DataSubfolder(kMiscFolder), kOptionsRecord));
        EXPECT_EQ(onDisk.GetText(u"Beat"), Utf16FromPath(own)) << name;
        engine->Detach();
        std::filesystem::remove(own);
    }
}

TEST_F(MetronomeEngineTest, StoredSoundLevelsUseTheirLowEightBitsAsDecibels) {
    struct Case {
        std::int32_t stored;
        int db;
    } cases[] = {{250, -6}, {-6, -6}, {0, 0}, {262, 6}};
    const SourceRef plain = OpenSoundFile(DefaultSound("accent.wav"));
    const std::int32_t frames = plain->GetLength();
    const std::vector<Sample> original = ReadFrames(plain, frames);
    for (const auto& c : cases) {
        WriteSettingInt(u"Sound", u"AccentVolume", c.stored);
        ASSERT_TRUE(engine->LoadSounds());
        // 8.24 gain of the level, then the gain stage's Q9 factor.
        const auto gain824 = static_cast<std::int64_t>(std::pow(10.0, c.db * 0.05) * 16777216.0 + 0.5);
        // 0 dB gives 512, which leaves samples unchanged. -6 dB gives 256, exactly half, and 6 dB
        // gives 1021, a little under double.
        const auto q9 = static_cast<std::int32_t>(gain824 >> 15);
        const std::vector<Sample> levelled = ReadFrames(engine->Rhythm().accentSound, frames);
        ASSERT_EQ(levelled.size(), original.size());
        for (std::size_t i = 0; i < original.size(); ++i) {
            // The shift rounds down, also below zero: at 256 a sample of 3 becomes 1 and one of -3
            // becomes -2. A division would round toward zero and differ by one on such negative
            // samples.
            ASSERT_EQ(levelled[i], (original[i] * q9) >> 9) << "stored " << c.stored << " sample " << i;
        }
    }
}

TEST_F(MetronomeEngineTest, MissingDefaultSoundMakesLoadingFail) {
    const std::filesystem::path metronome = DataSubfolder(kMetronomeFolder);
    // Keep the folder from being refilled on the next look-up: a folder in place of the file.
    std::filesystem::remove(metronome / "beat.wav");
    std::filesystem::create_directory(metronome / "beat.wav");
    // Attach reports the failure, yet the slot still names the default path, so a caller can tell
    // which file could not be loaded.
    EXPECT_FALSE(engine->Attach(window));
    EXPECT_EQ(engine->SoundPath(SoundSlot::kBeat), DefaultSound("beat.wav"));
    std::filesystem::remove(metronome / "beat.wav");
}

TEST_F(MetronomeEngineTest, BeatSoundAtAnotherRateKeepsTheTempoAfterReloading) {
    AttachAndListen();
    ASSERT_TRUE(engine->SetSubdivision(1));
    const auto slow = folders.root / "beat-22k.wav";
    test::WriteWave16(slow, 22050, 1, test::ToneSamples(2000, 22050));
    StoreUserSound(u"Beat", slow);

    engine->ReloadSoundSettings();
    EXPECT_EQ(engine->Rhythm().beatSound->SampleRate(), 22050);
    // The grid follows the beat sound's rate: 1323000 / 92 gives 14380 frames a beat, and half of
    // that, 7190, a click. Keeping 28760 at 22050 Hz would halve the tempo.
    EXPECT_EQ(engine->Rhythm().samplesPerBeat, 22050 * 60 / 92);
    EXPECT_EQ(engine->Rhythm().samplesPerClick, (22050 * 60 / 92) / 2);
}

TEST_F(MetronomeEngineTest, SoundsFollowTheOutputRateAsTheDeviceAndTheChoiceDemand) {
    const auto accent48k = folders.root / "accent-48k.wav";
    test::WriteWave16(accent48k, 48000, 1, test::ToneSamples(2400, 48000));  // 50 ms
    StoreUserSound(u"Accent", accent48k);
    struct Case {
        const char* what;
        std::int32_t deviceRate;  // 0: takes any
        const char16_t* stored;   // ResampleSounds
        std::int32_t outputRate;
        // The accent has 2400 frames at 48000 Hz. Resampling keeps its 50 ms, giving 2205 frames
        // at 44100 and 4800 at 96000; frame for frame it keeps 2400 and so lasts longer at 44100.
        std::int32_t accentFrames;
    } cases[] = {
        {"frame for frame at the beat's rate", 0, u"0", 44100, 2400},
        {"resampled to the beat's rate", 0, u"1", 44100, 2205},
        {"a device of 96 kHz: every sound resampled", 96000, u"0", 96000, 4800},
        {"a device at the beat's rate: as chosen", 44100, u"0", 44100, 2400},
    };
    for (const Case& c : cases) {
        // The rate and the choice are set before the new engine is made, so each case starts
        // without sounds loaded for the one before.
        layer.SetFixedSampleRate(c.deviceRate);
        WriteSettingText(u"Settings", u"ResampleSounds", c.stored);
        engine = std::make_unique<MetronomeEngine>(loop);
        Attach();
        ASSERT_TRUE(engine->Start());
        ASSERT_TRUE(engine->IsPlaying()) << c.what;
        EXPECT_EQ(layer.OpenCalls().back().format.sampleRate, static_cast<std::uint32_t>(c.outputRate)) << c.what;
        const RhythmState& rhythm = engine->Rhythm();
        EXPECT_EQ(rhythm.beatSound->SampleRate(), c.outputRate) << c.what;
        EXPECT_EQ(rhythm.clickSound->SampleRate(), c.outputRate) << c.what;
        EXPECT_EQ(rhythm.accentSound->GetLength(), c.accentFrames) << c.what;
        // The grid is laid at the output's rate: 92 bpm, the default tempo.
        EXPECT_EQ(rhythm.samplesPerBeat, c.outputRate * 60 / 92) << c.what;
        EXPECT_EQ(engine->ChosenOutputRate().reason,
                  c.deviceRate != 0 && c.deviceRate != 44100 ? OutputRate::Reason::kDevice
                                                             : OutputRate::Reason::kBeatSound)
            << c.what;
        engine->Detach();
    }
}

TEST_F(MetronomeEngineTest, ReloadingRestartsAPlaybackAtTheAccent) {
    AttachAndListen();
    ASSERT_TRUE(engine->Start());
    listener.Take();
    engine->ReloadSoundSettings();
    // The level comes after the restart: reloading announces the volume too, also when it has not
    // changed.
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{"stopped", "started", "volume 0"}));
}

TEST_F(MetronomeEngineTest, EngineThatLeavesSettingsUnchangedStoresNothing) {
    // Cleared beforehand, so a volume found at the end could only have been stored by the engine
    // under test.
    DeleteSettingValue(u"Settings", u"Volume");
    auto oneRun = std::make_unique<MetronomeEngine>(loop, StoredSettings::kLeaveUnchanged);
    ASSERT_TRUE(oneRun->Attach(window));
    oneRun->SetTempo(133);
    oneRun->SetMeasure(7);
    oneRun->SetSubdivision(3);
    oneRun->SetVolume(-5);
    // The setters still work on the engine itself; only the writing to the settings is left out.
    EXPECT_EQ(oneRun->GetTempo(), 133);
    for (const char16_t* value : {u"Tempo", u"Measure", u"SubDiv", u"Volume"}) {
        EXPECT_FALSE(SettingValueExists(u"Settings", value)) << Utf8FromUtf16(value);
    }
    oneRun->Detach();
}

}  // namespace
}  // namespace tactivo

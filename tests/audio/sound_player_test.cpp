/*
 * Drives LSoundPlayer against a fake wave-out layer, so that buffers complete when a test says so
 * and not when hardware does. A test starts a constant source, runs the event loop until the
 * player's threads reach a wanted state, completes some buffers and then compares the recorded
 * listener calls. Because feeding and completion run beside the test, it waits for a condition
 * before checking anything that depends on them. Some tests replace the event loop with a queue
 * that holds its callbacks, to see what is posted and what happens when it runs late.
 */
#include "audio/sound_player.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audio/chain_fixtures.h"
#include "audio/fake_wave_out.h"
#include "audio/peak_limiter_source.h"
#include "base/event_loop.h"

namespace tactivo {
namespace {

using test::ConstantSource;

constexpr std::int32_t kCookie = 7;
constexpr std::int32_t kRate = 44100;
// One buffer therefore moves the reported position by 100 ms.
constexpr std::int32_t kBufferFrames = 4410;  // a tenth of a second at kRate

// Records every listener call as a line, in order.
class RecordingListener : public SoundPlayerEvents {
public:
    void OnPlayStarted(std::int32_t cookie) override { Add("started", cookie); }
    void OnPlayStopped(std::int32_t cookie) override { Add("stopped", cookie); }
    void OnPlayPosition(std::int32_t ms, std::int32_t cookie) override {
        Add("position " + std::to_string(ms), cookie);
    }
    void OnPlayLevels(const LevelRecord& levels, std::int32_t cookie) override {
        Add("levels " + std::to_string(levels.channels), cookie);
    }

    // There is no lock here: tests read the list directly, which relies on listener calls arriving
    // on the thread that runs the test.
    std::vector<std::string> events;
    // The calls other than position and level reports.
    std::vector<std::string> Transport() const {
        std::vector<std::string> out;
        for (const auto& e : events) {
            // Only the bare words match. How many position and level lines there are can depend on
            // timing, so most tests compare this shorter list.
            if (e == "started" || e == "stopped") out.push_back(e);
        }
        return out;
    }

private:
    void Add(std::string event, std::int32_t cookie) {
        // Checked on each call, so a report carrying another cookie fails whichever test is
        // running.
        EXPECT_EQ(cookie, kCookie) << event;
        events.push_back(std::move(event));
    }
};

class SoundPlayerTest : public ::testing::Test {
protected:
    SoundPlayerTest() {
        // The layer gets its device list before the player is configured; tests then begin with a
        // stopped player in the default configuration.
        layer.RefreshDevices();
        player.Configure(SoundOutConfig());
        player.SetListener(&listener, kCookie);
    }

    // Runs the UI loop until the condition holds; the bound only keeps a broken build from
    // hanging the test run.
    bool Eventually(const std::function<bool()>& condition) {
        for (int step = 0; step < 2000; ++step) {
            // The condition may look at the player or the layer as well as the listener, since
            // running the loop also gives the other threads time to move on.
            if (loop.RunUntil(condition, 10)) return true;
        }
        return false;
    }

    // `count` is in device buffers: 100 gives 441000 frames, or ten seconds. The peak is passed
    // apart from the level of 1000, so a source can claim a high peak without loud samples.
    static SourceRef Buffers(double count, std::int32_t peak = kFullScale16Internal) {
        return MakeSource<ConstantSource>(kRate, 2, static_cast<std::int32_t>(count * kBufferFrames),
                                          1000, peak);
    }

    // The order matters. The fake layer is installed before the player is built, and since members
    // are destroyed in reverse, the player goes first, while its listener, loop and layer still
    // exist.
    FakeWaveOutLayer layer;
    ScopedWaveOutLayer useFake{layer};
    EventLoop loop;
    RecordingListener listener;
    LSoundPlayer player{loop};
};

TEST_F(SoundPlayerTest, UnplayableStartsAreRefusedWithoutAListenerCall) {
    EXPECT_FALSE(player.Start(SourceRef::Empty()));
    EXPECT_FALSE(player.Start(MakeSource<ConstantSource>(0, 2, 100, 1)))  // malformed rate
        << "a source with a bad status must not play";

    SoundOutConfig directSound;
    directSound.kind = OutputKind::kSharedMixer;
    player.Configure(directSound);
    EXPECT_FALSE(player.Start(Buffers(1)));

    // Back to a kind that can play, so that the next refusal comes from the layer's modes alone.
    player.Configure(SoundOutConfig());
    layer.SetAcceptedModes(false, false);
    EXPECT_FALSE(player.Start(Buffers(1)));
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(layer.IsOpen());

    // Gives any posted notification its chance to arrive; otherwise the empty list would prove
    // little.
    loop.RunPending();
    EXPECT_TRUE(listener.events.empty());
    EXPECT_EQ(player.Device().Source()->Status(), kSourceEmpty) << "the refused source is let go";
}

TEST_F(SoundPlayerTest, OnlyASourceThatCanExceedFullScalePlaysThroughTheLimiter) {
    struct Case {
        std::int32_t peak;
        bool limited;
    } cases[] = {{kFullScale16Internal, false}, {1048744, true}};
    for (const auto& c : cases) {
        SourceRef source = Buffers(100, c.peak);
        ASSERT_TRUE(player.Start(source));
        // A bare pointer holds no reference, so it is used only before Stop.
        LSoundSource* played = player.Device().Source().get();
        // An unlimited source must reach the device as the same object; a limited one is replaced
        // by a wrapper, whose type the next line checks.
        EXPECT_EQ(played != source.get(), c.limited) << c.peak;
        EXPECT_EQ(dynamic_cast<LPeakLimiterSource*>(played) != nullptr, c.limited) << c.peak;
        player.Stop();
    }
}

TEST_F(SoundPlayerTest, StartWhilePlayingStopsTheFirstPlaybackFirst) {
    ASSERT_TRUE(player.Start(Buffers(100)));
    // Without a queued buffer there would be nothing for the second Start to return through a
    // reset.
    ASSERT_TRUE(Eventually([&] { return layer.QueuedCount() > 0; }));
    ASSERT_TRUE(player.Start(Buffers(100)));
    // The loop has not run since the second Start, so "stopped" and "started" must have been
    // delivered during that call.
    EXPECT_EQ(listener.Transport(), (std::vector<std::string>{"started", "stopped", "started"}));
    EXPECT_GE(layer.ResetCount(), 1) << "the first playback's queue is returned";
    EXPECT_TRUE(player.IsPlaying());
    player.Stop();
    EXPECT_EQ(listener.Transport().back(), "stopped");
}

TEST_F(SoundPlayerTest, ShortSourceReportsItsLengthThenStops) {
    ASSERT_TRUE(player.Start(MakeSource<ConstantSource>(kRate, 2, 1000, 5000)));
    ASSERT_TRUE(Eventually([&] { return layer.QueuedCount() == 1; }));
    // Complete returns how many buffers it finished; fewer than asked would mean the queue was
    // shorter than assumed.
    EXPECT_EQ(layer.Complete(1), 1);
    ASSERT_TRUE(Eventually([&] { return !player.IsPlaying(); }));
    // Late posts are run first, so that "stopped" really is the last event and not just the last
    // so far.
    loop.RunPending();

    ASSERT_EQ(layer.Written().size(), 1u);
    EXPECT_EQ(layer.Written()[0].samples.size(), 2000u) << "one buffer of 1000 stereo frames";
    const auto& events = listener.events;
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front(), "started");
    // 1000 frames at 44100 Hz last 22.7 ms, cut to 22. The final position must come before the
    // stop, or the listener would never hear the full length.
    EXPECT_EQ(events[events.size() - 2], "position 22");
    EXPECT_EQ(events.back(), "stopped");
    EXPECT_EQ(listener.Transport(), (std::vector<std::string>{"started", "stopped"}));
    for (std::size_t i = 0; i + 1 < events.size(); ++i) {
        if (events[i] == "levels 2") {
            // rfind with position 0 tests for a prefix, so any millisecond value will do.
            EXPECT_EQ(events[i - 1].rfind("position ", 0), 0u) << "levels follow a position";
        }
    }
}

TEST_F(SoundPlayerTest, StopWhileTheFeederWaitsForASlotEndsThePlayback) {
    // 70 buffers are more than the 64 slots, so the feeder cannot have written everything when
    // Stop comes.
    ASSERT_TRUE(player.Start(Buffers(70)));
    // Every slot queued and the feeder found the next one busy: it is waiting.
    ASSERT_TRUE(Eventually([&] {
        return layer.QueuedCount() == WaveOutDevice::kSlotCount && player.DoneHandlerRaised();
    }));
    // No buffer has completed, so no slot will free itself: Stop must wake the feeder and return
    // the queue, or it would wait without end.
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(layer.IsOpen());
    EXPECT_EQ(layer.QueuedCount(), 0);
    // A second "stopped" posted by the ending threads would show up here.
    loop.RunPending();
    EXPECT_EQ(listener.Transport(), (std::vector<std::string>{"started", "stopped"}));
}

TEST_F(SoundPlayerTest, StopOnAStoppedPlayerCallsNobody) {
    player.Stop();
    ASSERT_TRUE(player.Start(Buffers(100)));
    player.Stop();
    player.Stop();
    loop.RunPending();
    EXPECT_EQ(listener.Transport(), (std::vector<std::string>{"started", "stopped"}));
}

TEST_F(SoundPlayerTest, TimeCriticalPriorityFollowsWhicheverThreadIsBehind) {
    // One buffer more than the slots: the feeder fills all 64, finds the next busy, then writes
    // the last one as soon as a slot frees and only drains from then on.
    ASSERT_TRUE(player.Start(Buffers(WaveOutDevice::kSlotCount + 1)));
    // The completion handler is raised once the feeder meets a busy slot, as freeing slots is then
    // what holds playback up.
    ASSERT_TRUE(Eventually([&] { return player.DoneHandlerRaised(); }));
    EXPECT_FALSE(player.FeederRaised());

    constexpr int kHalf = WaveOutDevice::kSlotCount / 2;
    EXPECT_EQ(layer.Complete(kHalf + 1), kHalf + 1);
    // Complete only hands the buffers back; the player counts them on its own time. Waiting for
    // the played position, 33 x 4410 = 145530 frames, makes the next check see the state after the
    // 33rd and not an earlier one.
    ASSERT_TRUE(Eventually(
        [&] { return player.Device().PlayedPosition() == (kHalf + 1) * kBufferFrames; }));
    EXPECT_FALSE(player.FeederRaised()) << "33 completions are not yet behind";

    EXPECT_EQ(layer.Complete(1), 1);
    EXPECT_TRUE(Eventually([&] { return player.FeederRaised() && !player.DoneHandlerRaised(); }))
        << "the 34th completion in a row hands the priority to the feeder";
    player.Stop();
}

TEST_F(SoundPlayerTest, ADeviceKindChangedDuringPlaybackEndsIt) {
    ASSERT_TRUE(player.Start(Buffers(100)));
    ASSERT_TRUE(Eventually([&] { return layer.QueuedCount() > 0; }));
    SoundOutConfig asio;
    asio.kind = OutputKind::kDirectDriver;
    // The change is noticed by the running playback and not within this call, so the test waits
    // for the device to close.
    player.Configure(asio);
    ASSERT_TRUE(Eventually([&] { return !layer.IsOpen(); }));
    EXPECT_EQ(listener.Transport(), (std::vector<std::string>{"started", "stopped"}));
}

// A UI-thread queue that keeps what is posted until the test runs it.
class HeldQueue : public UiThreadQueue {
public:
    void Post(std::function<void()> callback) override {
        // Posts can come from the player's threads while the test asks for the size, hence the
        // lock.
        std::lock_guard lock(mutex_);
        held_.push_back(std::move(callback));
    }
    std::size_t Size() {
        std::lock_guard lock(mutex_);
        return held_.size();
    }
    void RunAll() {
        std::vector<std::function<void()>> run;
        {
            std::lock_guard lock(mutex_);
            // The callbacks are moved out and run without the lock. One that posts again would
            // otherwise lock a non-recursive mutex twice; its new callback waits for the next
            // RunAll.
            run.swap(held_);
        }
        for (auto& callback : run) callback();
    }

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> held_;
};

TEST_F(SoundPlayerTest, NotificationsThatOutliveThePlayerAreDropped) {
    HeldQueue queue;
    // Held by pointer so that the player can be destroyed while the queue still has its callback.
    auto held = std::make_unique<LSoundPlayer>(queue);
    held->SetListener(&listener, kCookie);
    ASSERT_TRUE(held->Start(Buffers(1)));
    ASSERT_TRUE(Eventually([&] { return queue.Size() > 0; }))
        << "the draining feeder posts a progress report";
    held.reset();
    // The callback now refers to a player that no longer exists and must find that out without
    // touching it. "started" was delivered straight from Start, not through the queue.
    queue.RunAll();
    EXPECT_EQ(listener.events, (std::vector<std::string>{"started"}));
}

TEST_F(SoundPlayerTest, ManyReportsBeforeTheUiThreadLooksBecomeOne) {
    HeldQueue queue;
    LSoundPlayer held(queue);
    held.SetListener(&listener, kCookie);
    ASSERT_TRUE(held.Start(Buffers(10)));
    ASSERT_TRUE(Eventually([&] { return layer.QueuedCount() == 10; }));
    EXPECT_EQ(layer.Complete(5), 5);
    // Checking the queue before the five completions are counted could miss a second post.
    ASSERT_TRUE(Eventually([&] { return held.Device().PlayedPosition() == 5 * kBufferFrames; }));
    EXPECT_EQ(queue.Size(), 1u) << "one notification stands for every report not yet handled";
    queue.RunAll();
    // The report takes the position at the time it is handled: 5 x 4410 frames are 500 ms, with no
    // trace of the earlier steps.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"started", "position 500", "levels 2"}));
    held.Stop();
}

// Hears start and stop only, as the engine does.
class TransportListener : public SoundPlayerEvents {
public:
    bool HearsPlayProgress() const override { return false; }
};

TEST_F(SoundPlayerTest, CompletedBuffersWakeTheUiThreadOnlyForAListenerThatHearsProgress) {
    HeldQueue queue;
    LSoundPlayer held(queue);
    TransportListener transport;
    held.SetListener(&transport, kCookie);
    // More than the slots, so that the feeder is not draining (which reports in any case).
    ASSERT_TRUE(held.Start(Buffers(WaveOutDevice::kSlotCount + 10)));
    ASSERT_TRUE(Eventually([&] { return layer.QueuedCount() == WaveOutDevice::kSlotCount; }));
    EXPECT_EQ(layer.Complete(5), 5);
    // The completions must have been handled before the queue is checked, or it would be empty
    // simply because nothing had happened yet.
    ASSERT_TRUE(Eventually([&] { return held.Device().PlayedPosition() == 5 * kBufferFrames; }));
    EXPECT_EQ(queue.Size(), 0u);

    // The new listener takes effect during playback, from the next completed buffer on.
    held.SetListener(&listener, kCookie);
    EXPECT_EQ(layer.Complete(1), 1);
    ASSERT_TRUE(Eventually([&] { return queue.Size() == 1; }));
    queue.RunAll();
    // "started" went to the first listener. Six completed buffers make 600 ms, which includes the
    // five that were not reported.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"position 600", "levels 2"}));
    held.Stop();
}

}  // namespace
}  // namespace tactivo

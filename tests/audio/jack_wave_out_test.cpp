#include "audio/jack_wave_out.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "audio/beat_map.h"
#include "audio/jack_transport_follow.h"
#include "audio/output_format.h"
#include "support/jack_server.h"

namespace tactivo {
namespace {

// Queued buffers of 16-bit stereo frames, each frame (n, -n) for its running number n.
struct Buffers {
    // Numbering starts at 1 so that no frame looks like silence, and the total must stay below
    // 32768 to fit 16 bits; the largest use here is 4 * 4800 = 19200. Headers point into the
    // sample vectors, so these are filled first: growing one later would move its storage. Lengths
    // are in bytes, 400 for 100 stereo frames.
    Buffers(std::size_t count, std::uint32_t frames) : data(count) {
        std::int16_t n = 1;
        for (std::size_t b = 0; b < count; ++b) {
            for (std::uint32_t f = 0; f < frames; ++f, ++n) {
                data[b].push_back(n);
                data[b].push_back(static_cast<std::int16_t>(-n));
            }
        }
        headers = std::vector<WaveHeader>(count);
        for (std::size_t b = 0; b < count; ++b) {
            headers[b].data = reinterpret_cast<std::uint8_t*>(data[b].data());
            headers[b].bufferLength = static_cast<std::uint32_t>(data[b].size() * 2);
            headers[b].flags.store(kHeaderPrepared);
        }
    }
    bool Done(std::size_t b) const { return (headers[b].flags.load() & kHeaderDone) != 0; }

    std::vector<std::vector<std::int16_t>> data;
    std::vector<WaveHeader> headers;
};

// Two ports, one period at a time.
struct Ports {
    // 9.0 lies outside the range of audio samples, so a frame that Fill leaves unwritten fails the
    // comparisons, even those that expect silence.
    explicit Ports(std::uint32_t frames) : left(frames, 9.0f), right(frames, 9.0f) {}
    float* const* get() {
        pointers = {left.data(), right.data()};
        return pointers.data();
    }
    std::vector<float> left, right;
    std::array<float*, 2> pointers{};
};

// One 16-bit step as a float port sample.
constexpr float kStep = 1.0f / 32768.0f;

TEST(JackPortFeedTest, CopiesBuffersInOrderAcrossPeriodsAndHandsThemBackOncePlayed) {
    JackPortFeed feed(2);
    Buffers buffers(3, 100);  // 300 frames in buffers of 100
    for (WaveHeader& h : buffers.headers) ASSERT_TRUE(feed.Queue(h));
    EXPECT_NE(buffers.headers[0].flags.load() & kHeaderInQueue, 0u);

    struct Period {
        std::uint32_t frames;
        std::int32_t firstAt;     // where the first buffer began, or -1
        std::size_t doneAfter;    // buffers marked done once it has played
    } periods[] = {{64, 0, 0}, {64, -1, 1}, {128, -1, 2}, {64, -1, 3}};
    std::int16_t next = 1;
    for (const Period& p : periods) {
        Ports ports(p.frames);
        EXPECT_EQ(feed.Fill(ports.get(), p.frames, kFullWaveVolume), p.firstAt);
        feed.ReturnPlayed();
        for (std::uint32_t i = 0; i < p.frames; ++i, ++next) {
            const float want = next <= 300 ? next * kStep : 0.0f;
            ASSERT_FLOAT_EQ(ports.left[i], want) << "frame " << next;
            ASSERT_FLOAT_EQ(ports.right[i], -want) << "frame " << next;
        }
        for (std::size_t b = 0; b < 3; ++b) EXPECT_EQ(buffers.Done(b), b < p.doneAfter) << b;
        // What the MIDI out counts the track by: buffer frames played, never the silence.
        EXPECT_EQ(feed.PlayedFrames(), std::min<std::int64_t>(next - 1, 300));
    }
    // The last period ran dry after 44 frames: one underrun.
    EXPECT_EQ(feed.Underruns(), 1u);
}

TEST(JackPortFeedTest, CountsUnderrunsOnlyOnceSoundHasPlayedAndNotAfterAReset) {
    JackPortFeed feed(2);
    Ports ports(64);
    // Before the first buffer: silence, but no underrun.
    EXPECT_EQ(feed.Fill(ports.get(), 64, kFullWaveVolume), -1);
    EXPECT_EQ(ports.left, std::vector<float>(64, 0.0f));
    EXPECT_EQ(feed.Underruns(), 0u);

    Buffers buffers(2, 64);
    feed.Queue(buffers.headers[0]);
    EXPECT_EQ(feed.Fill(ports.get(), 64, kFullWaveVolume), 0);
    feed.Fill(ports.get(), 64, kFullWaveVolume);  // dry
    feed.Fill(ports.get(), 64, kFullWaveVolume);  // dry
    EXPECT_EQ(feed.Underruns(), 2u);

    // A reset hands back what is queued; the next buffer starts a run again.
    feed.Queue(buffers.headers[1]);
    const std::uint32_t request = feed.RequestReset();
    EXPECT_FALSE(feed.ResetHandled(request));
    feed.Fill(ports.get(), 64, kFullWaveVolume);
    EXPECT_TRUE(feed.ResetHandled(request));
    EXPECT_EQ(feed.ResetsHandled(), 1u);
    EXPECT_EQ(feed.PlayedFrames(), 0) << "the track starts again after a reset";
    EXPECT_EQ(ports.left, std::vector<float>(64, 0.0f)) << "a reset buffer is not played";
    feed.ReturnPlayed();
    EXPECT_TRUE(buffers.Done(1));
    EXPECT_EQ(feed.Underruns(), 2u);
}

// Only 64 of the 200 frames have played when the reset arrives. The other 136 are dropped, and the
// header must still come back or its owner would wait for it forever.
TEST(JackPortFeedTest, ABufferTakenMidwayByAResetIsHandedBack) {
    JackPortFeed feed(2);
    Buffers buffers(1, 200);
    feed.Queue(buffers.headers[0]);
    Ports ports(64);
    feed.Fill(ports.get(), 64, kFullWaveVolume);
    feed.RequestReset();
    feed.Fill(ports.get(), 64, kFullWaveVolume);
    feed.ReturnPlayed();
    EXPECT_TRUE(buffers.Done(0));
    EXPECT_EQ(ports.left, std::vector<float>(64, 0.0f));
}

// With no callback left to handle a reset, TakeBackAll must itself return both the buffer under
// way and the one still waiting. No Fill or ReturnPlayed comes between it and the checks.
TEST(JackPortFeedTest, TakingBackAllForACallbackThatRunsNoMoreSilencesIt) {
    JackPortFeed feed(2);
    Buffers buffers(2, 100);
    feed.Queue(buffers.headers[0]);
    feed.Queue(buffers.headers[1]);
    Ports ports(64);
    feed.Fill(ports.get(), 64, kFullWaveVolume);  // the first is under way
    feed.TakeBackAll();
    EXPECT_TRUE(buffers.Done(0));
    EXPECT_TRUE(buffers.Done(1));
    Ports after(64);
    EXPECT_EQ(feed.Fill(after.get(), 64, kFullWaveVolume), -1);
    EXPECT_EQ(after.left, std::vector<float>(64, 0.0f));
}

// The low 16 bits of the volume scale the left side and the high 16 bits the right, with 0xFFFF as
// unity. 0x8000 therefore gives 32768 / 65535, slightly more than half.
TEST(JackPortFeedTest, AppliesEachSidesVolume) {
    struct Case {
        std::uint32_t volume;
        float left, right;  // gains
    } cases[] = {{kFullWaveVolume, 1.0f, 1.0f}, {0x0000FFFFu, 1.0f, 0.0f}, {0x80008000u, 32768.0f / 65535, 32768.0f / 65535}};
    for (const Case& c : cases) {
        JackPortFeed feed(2);
        Buffers buffers(1, 8);
        feed.Queue(buffers.headers[0]);
        Ports ports(8);
        feed.Fill(ports.get(), 8, c.volume);
        for (int i = 0; i < 8; ++i) {
            EXPECT_NEAR(ports.left[i], (i + 1) * kStep * c.left, 1e-7) << std::hex << c.volume;
            EXPECT_NEAR(ports.right[i], -(i + 1) * kStep * c.right, 1e-7) << std::hex << c.volume;
        }
    }
}

// Text without any name gives nullopt, while the word none, in either case, gives an empty list:
// no setting as against a wish for no connections. It has that meaning only when alone; beside
// another entry it is an ordinary port name. Spaces around names and empty entries are dropped.
TEST(JackConnectionsTest, ReadsPortListsNoneAndNothing) {
    using List = std::vector<std::string>;
    struct Case {
        const char* text;
        std::optional<List> want;
    } cases[] = {
        {"", std::nullopt},
        {" , ", std::nullopt},
        {"none", List{}},
        {"NONE", List{}},
        {"system:playback_1", List{"system:playback_1"}},
        {"a:in_1, b:in_2 ,", List{"a:in_1", "b:in_2"}},
        {"none,a:in", List{"none", "a:in"}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseJackConnections(c.text), c.want) << "'" << c.text << "'";
}

TEST(JackWaveOutTest, OpensAtTheServersRateOnlyAndReportsWhenTheFirstFrameIsHeard) {
    const test::JackTestServer server(48000);
    ASSERT_TRUE(server.ready());
    ::setenv("JACK_DEFAULT_SERVER", server.name().c_str(), 1);
    OverrideJackOptions(std::string("latency-test"), std::string("system:playback_1,system:playback_2"));
    const auto volume = std::make_shared<WaveVolume>(kFullWaveVolume);
    LEvent done;
    std::unique_ptr<WaveOutStream> stream;
    // The stream does not resample: a format at any rate but the server's is refused.
    EXPECT_EQ(OpenJackWaveOut(OutputWaveFormat(44100, 2), done, volume, stream), kWaveBadFormat);
    EXPECT_EQ(ProbeJackServer().sampleRate, 48000);
    ASSERT_EQ(OpenJackWaveOut(OutputWaveFormat(48000, 2), done, volume, stream), kWaveOk);

    Buffers buffers(4, 4800);  // 100 ms each
    for (WaveHeader& h : buffers.headers) {
        ASSERT_EQ(stream->Prepare(h), kWaveOk);
        ASSERT_EQ(stream->Write(h), kWaveOk);
    }
    // Playback runs on the server's clock, so this polls for up to 3 seconds instead of sleeping
    // for the 100 ms the buffer lasts.
    for (int step = 0; step < 300 && !buffers.Done(0); ++step) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(buffers.Done(0));
    // The dummy driver's playback ports lie two periods (512 frames, 10.7 ms) downstream: the
    // first frame is heard no sooner, and well within the first buffer.
    EXPECT_GE(stream->OutputLatencyMs(), 10);
    EXPECT_LT(stream->OutputLatencyMs(), 100);
    // Reset must have handed back the unplayed buffers by the time it returns, as the flags are
    // read straight after it.
    EXPECT_EQ(stream->Reset(), kWaveOk);
    for (std::size_t b = 0; b < 4; ++b) EXPECT_TRUE(buffers.Done(b)) << b;
    EXPECT_EQ(stream->FailureMessage(), "");
    stream.reset();
    // The overrides and the environment variable outlast this test, so they are cleared for those
    // that run later in the same process.
    OverrideJackOptions(std::nullopt, std::nullopt);
    ::unsetenv("JACK_DEFAULT_SERVER");
}

// Whether a client of the server may become the timebase master now (a conditional request,
// which JACK refuses with EBUSY while another client holds it); gives it back at once.
int TryTheMaster(const std::string& server) {
    jack_client_t* client = test::OpenTestClient(server, "master-probe", test::TestClientName::kNumbered);
    if (client == nullptr || jack_activate(client) != 0) return -1;
    const int result = jack_set_timebase_callback(
        client, 1, [](jack_transport_state_t, jack_nframes_t, jack_position_t*, int, void*) {}, nullptr);
    if (result == 0) jack_release_timebase(client);
    jack_deactivate(client);
    jack_client_close(client);
    return result;
}

TEST(JackWaveOutTest, TakesTheTimebaseOnlyWhenChosenAndGivesItBackAsTheStreamCloses) {
    const test::JackTestServer server(48000);
    ASSERT_TRUE(server.ready());
    ::setenv("JACK_DEFAULT_SERVER", server.name().c_str(), 1);
    OverrideJackOptions(std::string("master-test"), std::string("none"));
    auto map = std::make_shared<BeatMap>();
    const std::vector<std::int64_t> beats{0, 24000, 48000};
    ASSERT_TRUE(map->AppendBar(beats, 72000, 4, 120.0));
    const auto volume = std::make_shared<WaveVolume>(kFullWaveVolume);
    struct Case {
        bool chosen;
        std::shared_ptr<const BeatMap> map;
        bool publishes;
    } cases[] = {{true, map, true}, {false, map, false}, {true, nullptr, false}};
    for (const Case& c : cases) {
        OverrideJackMaster(c.chosen);
        LEvent done;
        std::unique_ptr<WaveOutStream> stream;
        ASSERT_EQ(OpenJackWaveOut(OutputWaveFormat(48000, 2), done, volume, stream), kWaveOk);
        EXPECT_EQ(stream->PublishBeatMap([&c] { return c.map; }), c.publishes);
        EXPECT_EQ(TryTheMaster(server.name()), c.publishes ? EBUSY : 0) << "while the stream is open";
        stream.reset();
        EXPECT_EQ(TryTheMaster(server.name()), 0) << "once it has closed";
    }
    OverrideJackMaster(std::nullopt);
    OverrideJackOptions(std::nullopt, std::nullopt);
    ::unsetenv("JACK_DEFAULT_SERVER");
}

// The callback's following of the transport, period by period, without a server.
class JackTransportFollowTest : public testing::Test {
protected:
    static constexpr std::uint32_t kPeriod = 64;

    TransportNow Rolling(std::int64_t frame) { return TransportNow{true, TransportPoint{frame, std::nullopt}}; }
    TransportNow Stopped(std::int64_t frame) { return TransportNow{false, TransportPoint{frame, std::nullopt}}; }
    // One period; the left samples it played and what Period returned.
    std::pair<std::vector<float>, std::optional<std::int64_t>> Played(const TransportNow& now) {
        Ports ports(kPeriod);
        const std::optional<std::int64_t> origin = follow.Period(ports.get(), kPeriod, kFullWaveVolume, now);
        feed.ReturnPlayed();
        return {ports.left, origin};
    }
    // The first left sample of a period (0 for silence) and what Period returned.
    std::pair<float, std::optional<std::int64_t>> Period(const TransportNow& now) {
        auto [left, origin] = Played(now);
        return {left[0], origin};
    }
    // Where a relocation seen at `frame` asks the track to start: ahead of the transport by a
    // period and the lead.
    static std::int64_t LeadPoint(std::int64_t frame) {
        return frame + 2 * kPeriod + 48000 * JackTransportFollow::kLeadMs / 1000;
    }
    // What the feeder does for the relocation waiting: names the new track, resets (the
    // callback hands the old buffers back in the period `handling`, silent for want of the new
    // ones) and queues the new track.
    TransportRelocation Relay(Buffers& next, std::int64_t layoutFrame, const TransportNow& handling) {
        TransportRelocation relocation;
        EXPECT_TRUE(follow.TakeRelocation(relocation));
        follow.TrackRelaid(relocation.id, layoutFrame);
        const std::uint32_t request = feed.RequestReset();
        EXPECT_EQ(Period(handling).first, 0.0f);
        EXPECT_TRUE(feed.ResetHandled(request));
        for (WaveHeader& h : next.headers) feed.Queue(h);
        return relocation;
    }

    JackPortFeed feed{2};
    JackTransportFollow follow{feed, 48000};
};

TEST_F(JackTransportFollowTest, HoldsTheTrackWhileStoppedAndPlaysItOnAtOnceOnTheGrid) {
    Buffers first(1, 1000);
    feed.Queue(first.headers[0]);
    // The first period always asks for the track at the transport's frame.
    EXPECT_EQ(Period(Stopped(0)).first, 0.0f);
    Buffers track(2, 1000);
    const TransportRelocation relocation = Relay(track, 0, Stopped(0));
    EXPECT_EQ(relocation.point.frame, 0);
    EXPECT_TRUE(first.Done(0)) << "the old track is handed back";
    EXPECT_FALSE(follow.Plays());
    // Rolls: the track's frame 0 at transport frame 0, heard from layout frame 0.
    auto [sample, origin] = Period(Rolling(0));
    EXPECT_FLOAT_EQ(sample, 1 * kStep);
    EXPECT_EQ(origin, 0);
    EXPECT_TRUE(follow.Plays());
    EXPECT_EQ(Period(Rolling(kPeriod)).second, std::nullopt);
    // Stops: silence, nothing consumed; rolls on from the same frame with the next frame.
    EXPECT_EQ(Period(Stopped(2 * kPeriod)).first, 0.0f);
    EXPECT_EQ(Period(Stopped(2 * kPeriod)).first, 0.0f);
    std::tie(sample, origin) = Period(Rolling(2 * kPeriod));
    EXPECT_FLOAT_EQ(sample, (2 * kPeriod + 1) * kStep);
    EXPECT_EQ(origin, 2 * kPeriod) << "the heard origin moves by the stop";
    TransportRelocation none;
    EXPECT_FALSE(follow.TakeRelocation(none)) << "a resume where it stood is no relocation";
}

TEST_F(JackTransportFollowTest, WhileRollingANewTrackStartsALittleAheadOnItsOwnFrameWithinAPeriod) {
    Buffers first(1, 1000);
    feed.Queue(first.headers[0]);
    EXPECT_EQ(Period(Rolling(5000)).first, 0.0f);  // the old track is not heard
    Buffers track(1, 1000);
    const TransportRelocation relocation = Relay(track, 0, Rolling(5000 + kPeriod));
    const std::int64_t start = LeadPoint(5000);
    EXPECT_EQ(relocation.point.frame, start);
    EXPECT_TRUE(first.Done(0));
    std::int64_t at = 5000 + 2 * kPeriod;
    for (; at + kPeriod <= start; at += kPeriod) EXPECT_EQ(Period(Rolling(at)).first, 0.0f) << at;
    // The period that holds the start: silence up to it, the track's frame 0 on it.
    auto [left, origin] = Played(Rolling(at));
    const auto into = static_cast<std::size_t>(start - at);
    ASSERT_LT(into, kPeriod);
    EXPECT_EQ(left[into - 1], 0.0f);
    EXPECT_FLOAT_EQ(left[into], 1 * kStep);
    EXPECT_EQ(origin, at - start) << "layout frame 0 at the start";
    EXPECT_TRUE(follow.Plays());
    EXPECT_FLOAT_EQ(Period(Rolling(at + kPeriod)).first, (kPeriod - into + 1) * kStep);
}

TEST_F(JackTransportFollowTest, ATrackThatComesLatePassesOverTheFramesTheTransportRolledMeanwhile) {
    Period(Rolling(0));
    Buffers track(1, 4000);
    Relay(track, 0, Rolling(kPeriod));
    for (std::int64_t at = 2 * kPeriod; at < 40 * kPeriod; at += kPeriod) Period(Rolling(at));
    ASSERT_TRUE(follow.Plays());
    // Jumps: silent from the period that sees it, though the old track's buffers are queued.
    const std::uint32_t moves = follow.Moves();
    EXPECT_EQ(Period(Rolling(90000)).first, 0.0f);
    EXPECT_GT(follow.Moves(), moves);
    EXPECT_FALSE(follow.Plays());
    TransportRelocation relocation;
    ASSERT_TRUE(follow.TakeRelocation(relocation));
    EXPECT_EQ(relocation.point.frame, LeadPoint(90000));
    // The feeder names the track only after the transport has passed its start.
    std::int64_t at = 90000 + kPeriod;
    for (; at < relocation.point.frame + 3 * kPeriod; at += kPeriod) EXPECT_EQ(Period(Rolling(at)).first, 0.0f);
    follow.TrackRelaid(relocation.id, 777);
    feed.RequestReset();
    EXPECT_EQ(Period(Rolling(at)).first, 0.0f);
    EXPECT_TRUE(track.Done(0));
    Buffers moved(1, 4000);
    feed.Queue(moved.headers[0]);
    at += kPeriod;
    auto [sample, origin] = Period(Rolling(at));
    const std::int64_t missed = at - relocation.point.frame;
    EXPECT_FLOAT_EQ(sample, static_cast<float>(missed + 1) * kStep);
    EXPECT_EQ(origin, 777 + missed);
    EXPECT_TRUE(follow.Plays());
}

TEST_F(JackTransportFollowTest, ATrackForAnOlderPointStaysUnheard) {
    Period(Rolling(0));
    TransportRelocation older;
    ASSERT_TRUE(follow.TakeRelocation(older));
    Period(Rolling(40000));  // moved again before the track for the first point came
    follow.TrackRelaid(older.id, 0);
    feed.RequestReset();
    Period(Rolling(40000 + kPeriod));
    Buffers stale(1, 1000);
    feed.Queue(stale.headers[0]);
    for (std::int64_t at = 40000 + 2 * kPeriod; at < 40000 + 5 * kPeriod; at += kPeriod) {
        EXPECT_EQ(Period(Rolling(at)).first, 0.0f);
    }
    TransportRelocation newer;
    ASSERT_TRUE(follow.TakeRelocation(newer));
    EXPECT_GT(newer.id, older.id);
}

TEST_F(JackTransportFollowTest, AMastersNewTempoMeterOrBeatAsksForANewTrack) {
    const TransportBeat laid{3, 2, 0, 1920, 90, 3, 4};
    // 90 bpm at 48 kHz: 32000 frames a beat, 1920 ticks each.
    struct Case {
        const char* name;
        TransportBeat beat;
        bool relocates;
    } cases[] = {
        {"the beat where the track has it", TransportBeat{3, 2, 1920 * kPeriod / 32000, 1920, 90, 3, 4}, false},
        {"another tempo", TransportBeat{3, 2, 3, 1920, 120, 3, 4}, true},
        {"another meter", TransportBeat{3, 2, 3, 1920, 90, 4, 4}, true},
        {"the beat elsewhere", TransportBeat{3, 2, 900, 1920, 90, 3, 4}, true},
    };
    for (const Case& c : cases) {
        JackPortFeed caseFeed(2);
        JackTransportFollow caseFollow(caseFeed, 48000);
        Ports ports(kPeriod);
        caseFollow.Period(ports.get(), kPeriod, kFullWaveVolume, TransportNow{true, TransportPoint{64000, laid}});
        TransportRelocation first;
        ASSERT_TRUE(caseFollow.TakeRelocation(first));
        ASSERT_TRUE(first.point.beat.has_value());
        caseFollow.Period(ports.get(), kPeriod, kFullWaveVolume, TransportNow{true, TransportPoint{64000 + kPeriod, c.beat}});
        TransportRelocation next;
        EXPECT_EQ(caseFollow.TakeRelocation(next), c.relocates) << c.name;
    }
}

}  // namespace
}  // namespace tactivo

// tactivo-cli on a real JACK server (jackd with the dummy driver).

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli_runner.h"
#include "settings/settings_store.h"
#include "support/jack_server.h"
#include "support/jack_transport_client.h"
#include "support/signal_measures.h"
#include "support/temp_dir.h"
#include "support/wave_fixture.h"

namespace tactivo {
namespace {

// The settings test reads this file's rate too: at 44.1 kHz it never matches the servers' 48000 or
// 96000 Hz, so resampling is needed each time.
constexpr char kAccent[] = TACTIVO_FIXTURES_DIR "/accent_1500hz_44k.wav";  // 50 ms at 44.1 kHz
// One hundredth of full scale. It finds the start of a click in the recording and also in the sox
// reference, so both starts are measured by the same rule.
constexpr float kOnsetLevel = 0.01f;
// Must be longer than the dips between the swings of a 1500 Hz tone, 32 frames per half period at
// 96 kHz, and shorter than the silence between clicks, about 21600 frames at 48 kHz.
constexpr std::size_t kQuietBefore = 4000;  // frames of silence that come before an onset

// Points libjack in this process and in every child at the server.
class ServerEnvironment {
public:
    explicit ServerEnvironment(const std::string& server) {
        const char* old = std::getenv("JACK_DEFAULT_SERVER");
        // Copied before setenv runs, because setenv may invalidate the pointer that getenv
        // returned.
        if (old) previous_ = old;
        ::setenv("JACK_DEFAULT_SERVER", server.c_str(), 1);
    }
    ~ServerEnvironment() {
        if (previous_.empty()) {
            ::unsetenv("JACK_DEFAULT_SERVER");
        } else {
            ::setenv("JACK_DEFAULT_SERVER", previous_.c_str(), 1);
        }
    }

private:
    // Left empty when the variable was not set, which makes the destructor remove it instead of
    // restoring it.
    std::string previous_;
};

// Frames at which the signal rises above the onset level after a quiet stretch.
std::vector<std::size_t> Onsets(const std::vector<float>& samples) {
    std::vector<std::size_t> onsets;
    std::size_t lastLoud = 0;
    bool heard = false;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::fabs(samples[i]) <= kOnsetLevel) continue;
        // The first loud frame counts even within the first 4000 frames. After that, a click loud
        // up to frame 2400 and then again at 24000 gives a gap of 21600, so 24000 is a new onset.
        if (!heard || i - lastLoud > kQuietBefore) onsets.push_back(i);
        heard = true;
        lastLoud = i;
    }
    return onsets;
}

// The best correlation of the reference with the recording near `at`.
double BestCorrelation(const std::vector<float>& recorded, std::size_t at, const std::vector<float>& reference) {
    // Also the result when no lag leaves the whole reference inside the recording, so the caller's
    // check against 0.999 fails.
    double best = -1;
    // The level can be crossed a few frames earlier or later in the recording than in the
    // reference, so 17 alignments are tried and the best one counts.
    for (int lag = -8; lag <= 8; ++lag) {
        const auto from = static_cast<std::ptrdiff_t>(at) + lag;
        if (from < 0 || static_cast<std::size_t>(from) + reference.size() > recorded.size()) continue;
        const std::vector<float> piece(recorded.begin() + from,
                                       recorded.begin() + from + static_cast<std::ptrdiff_t>(reference.size()));
        best = std::max(best, test::Correlation(piece, reference));
    }
    return best;
}

// Reads headerless 16-bit samples, low byte first, from the file whose name carries the rate.
std::vector<float> SoxReference(std::int32_t rate) {
    const std::string bytes =
        test::ReadFileText(std::string(TACTIVO_FIXTURES_DIR) + "/accent_1500hz_" + std::to_string(rate) + ".ref.raw");
    std::vector<float> out(bytes.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // The casts to unsigned char keep a byte above 0x7f from being sign-extended over the
        // other one. Bytes 00 80 give 0x8000, which is -32768 and becomes -1.0.
        const auto v = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                                 static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
        out[i] = static_cast<float>(v) / 32768.0f;
    }
    return out;
}

// The parameter is the server's sample rate in Hz.
class JackPlayTest : public testing::TestWithParam<std::int32_t> {};

TEST_P(JackPlayTest, ClicksLandExactlyOnTheGridAtTheServersRateWithTheSoundsPitchKept) {
    const std::int32_t rate = GetParam();
    const test::JackTestServer server(rate);
    ASSERT_TRUE(server.ready()) << "jackd at " << rate << " Hz did not start";
    // Has to be in place before the command starts, because a child takes its environment from
    // this process at that moment.
    const ServerEnvironment environment(server.name());
    // Eight seconds' worth of frames, 384000 at 48 kHz, for a play of 3.2 seconds.
    test::JackCapture capture(server.name(), "capture", static_cast<std::size_t>(rate) * 8);
    ASSERT_TRUE(capture.ok());

    // 120 bpm: a beat every half second; every click is the 44.1 kHz accent.
    test::CliProcess play({"play", "--device", "[JACK] default", "--tempo", "120", "--accent", kAccent,
                           "--beat", kAccent, "--click", kAccent, "--seconds", "3.2", "--jack-name",
                           "grid-test", "--jack-connect", capture.PortName()});
    std::vector<std::string> connected;
    // Polls for up to about five seconds while the command is playing, since its port exists only
    // as long as its client does. The list is kept and checked after the exit.
    for (int step = 0; step < 500 && connected.empty(); ++step) {
        connected = capture.Connections();
        if (connected.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const test::CliResult run = play.Wait();
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "") << "no underrun";
    EXPECT_EQ(connected, std::vector<std::string>{"grid-test:out_1"});
    capture.Stop();

    const std::vector<float> recorded = capture.Samples();
    const std::vector<std::size_t> onsets = Onsets(recorded);
    // Beats at 0, 0.5 and so on up to 3.0 seconds make seven clicks in 3.2 seconds; six are
    // enough.
    ASSERT_GE(onsets.size(), 6u) << "clicks recorded";
    // At 48000 Hz this is 24000 frames, at 96000 Hz 48000. The intervals are compared without
    // tolerance, so one frame of drift fails.
    const std::size_t beat = static_cast<std::size_t>(rate) * 60 / 120;
    for (std::size_t i = 1; i < onsets.size(); ++i) {
        EXPECT_EQ(onsets[i] - onsets[i - 1], beat) << "interval " << i << " at " << rate;
    }

    // Each click is the accent resampled to the server's rate: sox's conversion of it.
    const std::vector<float> reference = SoxReference(rate);
    // The reference may begin with frames below the level. Subtracting their number from a
    // recorded onset gives the frame where the whole reference should start.
    std::size_t referenceOnset = 0;
    while (referenceOnset < reference.size() && std::fabs(reference[referenceOnset]) <= kOnsetLevel) ++referenceOnset;
    // The last onset is left out, so a final click cut short by the end of playback cannot fail
    // the comparison.
    for (std::size_t i = 0; i + 1 < onsets.size(); ++i) {
        EXPECT_GE(BestCorrelation(recorded, onsets[i] - referenceOnset, reference), 0.999) << "click " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, JackPlayTest, testing::Values(48000, 96000),
                         [](const testing::TestParamInfo<std::int32_t>& info) {
                             // Test name suffixes may hold only letters, digits and underscores,
                             // hence At48000.
                             return "At" + std::to_string(info.param);
                         });

using MidiBytes = std::vector<std::uint8_t>;

TEST(JackMidiTest, NotesAndClockFallOnTheFramesTheClicksAreHeardAndAMutedBarSendsNoNotes) {
    const test::JackTestServer server(48000);
    ASSERT_TRUE(server.ready());
    const ServerEnvironment environment(server.name());
    // A click at the server's rate that is loud from its first frame: heard on its very frame.
    test::TempDir dir;
    const std::string click = (dir / "click_48k.wav").string();
    std::vector<std::int16_t> samples(2400);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(12000 * std::cos(2 * M_PI * 1000 * static_cast<double>(i) / 48000));
    }
    test::WriteWave16(click, 48000, 1, samples);
    test::JackCapture audio(server.name(), "capture", 48000 * 8);
    test::JackMidiCapture midi(server.name(), "midicapture", 4096);
    ASSERT_TRUE(audio.ok());
    ASSERT_TRUE(midi.ok());

    // 120 bpm in 4/4 with two clicks a beat: a click every 12000 frames, a beat every 24000;
    // the gap trainer mutes every second bar.
    const test::CliResult run =
        test::CliProcess({"play", "--device", "[JACK] default", "--tempo", "120", "--measure", "4", "--subdiv", "2",
                          "--play-bars", "1", "--mute-bars", "1", "--accent", click, "--beat", click, "--click", click,
                          "--seconds", "4.4", "--jack-name", "midi-test", "--jack-connect", audio.PortName(), "--midi",
                          "--midi-connect", midi.PortName()})
            .Wait();
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "") << "no underrun";
    audio.Stop();
    midi.Stop();

    const std::vector<test::JackMidiCapture::Event> events = midi.Events();
    EXPECT_EQ(midi.Overflow(), 0u);
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events.front().bytes, MidiBytes{0xFA}) << "Start first";
    EXPECT_EQ(events.back().bytes, MidiBytes{0xFC}) << "Stop last";
    const jack_nframes_t start = events.front().frame;
    const jack_nframes_t stop = events.back().frame;
    std::vector<jack_nframes_t> clocks;
    std::vector<test::JackMidiCapture::Event> ons, offs;
    for (std::size_t i = 1; i + 1 < events.size(); ++i) {
        const test::JackMidiCapture::Event& e = events[i];
        ASSERT_FALSE(e.bytes.empty());
        if (e.bytes == MidiBytes{0xF8}) {
            clocks.push_back(e.frame);
        } else if (e.bytes.size() == 3 && e.bytes[0] == 0x99) {
            ons.push_back(e);
        } else if (e.bytes.size() == 3 && e.bytes[0] == 0x89) {
            offs.push_back(e);
        } else {
            ADD_FAILURE() << "unexpected event of " << e.bytes.size() << " bytes, first " << int{e.bytes[0]};
        }
    }

    // The clock: from the Start on, every 1000 frames (24 a beat), through the muted bars.
    ASSERT_GE(clocks.size(), 200u);
    EXPECT_EQ(clocks.front(), start);
    for (std::size_t i = 1; i < clocks.size(); ++i) ASSERT_EQ(clocks[i] - clocks[i - 1], 1000u) << "pulse " << i;
    EXPECT_LE(stop - clocks.back(), 1000u);

    // The notes: on the click grid, none in a muted bar; accent 76, beat 77, click 37, full
    // velocity for sounds at 0 dB; each let go 20 ms later.
    ASSERT_GE(ons.size(), 9u);
    for (std::size_t i = 0; i < ons.size(); ++i) {
        const jack_nframes_t into = ons[i].frame - start;
        ASSERT_EQ(into % 12000, 0u) << "note " << i << " at " << into;
        const jack_nframes_t k = into / 12000;
        EXPECT_LT(k % 16, 8u) << "a note in a muted bar, at " << into;
        const std::uint8_t want = k % 2 == 1 ? 37 : k % 8 == 0 ? 76 : 77;
        EXPECT_EQ(ons[i].bytes, (MidiBytes{0x99, want, 127})) << "note " << i;
        const bool letGo = std::any_of(offs.begin(), offs.end(), [&](const test::JackMidiCapture::Event& off) {
            return off.bytes == MidiBytes{0x89, want, 64} && off.frame == ons[i].frame + 960;
        });
        EXPECT_TRUE(letGo || ons[i].frame + 960 >= stop) << "note " << i << " let go";
    }
    EXPECT_EQ(ons.front().frame, start);
    EXPECT_EQ(offs.size(), ons.size());

    // Each note falls on the frame its click is heard.
    std::vector<jack_nframes_t> heard;
    for (std::size_t onset : Onsets(audio.Samples())) heard.push_back(audio.FirstFrame() + static_cast<jack_nframes_t>(onset));
    std::vector<jack_nframes_t> noted;
    for (const test::JackMidiCapture::Event& on : ons) noted.push_back(on.frame);
    EXPECT_EQ(heard, noted);
}

TEST(JackServerGoneTest, KillingTheServerWhilePlayingEndsThePlayWithAClearMessage) {
    // The server is killed below, so this test asks for kOwn instead of the default that the other
    // tests take.
    test::JackTestServer server(48000, test::JackTestServer::Use::kOwn);
    ASSERT_TRUE(server.ready());
    const ServerEnvironment environment(server.name());
    test::CliProcess play({"play", "--device", "[JACK] default", "--seconds", "30", "--jack-connect", "none"});
    // The second beat proves that playback is under way before the server goes; the 30 seconds
    // keep a normal end from coming first.
    ASSERT_TRUE(play.OutputSoFar([](const std::string& out) { return out.find("beat 2/4") != std::string::npos; }));
    server.Kill();
    const test::CliResult run = play.Wait();
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("playback stopped: the JACK server stopped or dropped the client"), std::string::npos)
        << run.err;
    EXPECT_NE(run.out.rfind("stopped"), std::string::npos) << run.out;
}

TEST(JackDevicesTest, TheServerIsListedWhileItRunsAndJackSaysNothingOtherwise) {
    const test::JackTestServer server(48000);
    ASSERT_TRUE(server.ready());
    struct Case {
        std::string server;
        bool listed;
    } cases[] = {
        {server.name(), true},
        {"tactivo-test-no-such-server", false},
    };
    // The server keeps running through both cases; the second only points the variable at a name
    // that no server has.
    for (const Case& c : cases) {
        const ServerEnvironment environment(c.server);
        const test::CliResult run = test::RunCli({"devices"});
        EXPECT_EQ(run.status, 0) << c.server;
        EXPECT_EQ(run.out.find("[JACK] default\n") != std::string::npos, c.listed) << run.out;
        EXPECT_EQ(run.err, "") << c.server;
        // Silent Output stays last.
        EXPECT_EQ(run.out.substr(run.out.size() - std::string("[MME] Silent Output\n").size()),
                  "[MME] Silent Output\n");
    }
}

TEST(JackDevicesTest, ChosenTheServerTakesItsRateAndEverySoundIsResampledToIt) {
    const test::JackTestServer server(48000);
    ASSERT_TRUE(server.ready());
    const ServerEnvironment environment(server.name());
    ASSERT_TRUE(WriteSettingText(u"Settings", u"SoundOutDevice", u"[JACK] default"));
    const test::CliResult run = test::RunCli({"sound-info", kAccent});
    // Taken back as soon as the command has run, so the stored device does not carry over into
    // other tests.
    DeleteSettingValue(u"Settings", u"SoundOutDevice");
    EXPECT_NE(run.out.find("output-rate=48000\noutput-rate-from=the output device's own rate\n"
                           "played=resampled\npitch=1.000\n"),
              std::string::npos)
        << run.out;
}

// Following the transport: a client drives it and hears the click by transport frame.
namespace follow {

using Onset = test::JackTransportClient::Onset;

constexpr std::int64_t kBeat120 = 24000;  // frames a beat at 120 bpm and 48 kHz
constexpr std::int64_t kBeat90 = 32000;   // and at 90 bpm

std::vector<std::string> FollowArgs(const test::JackTransportClient& client, const std::string& sound = kAccent) {
    // Every click the same sound, the beats 12 dB below it: the accent period shows in the peaks.
    return {"play", "--device", "[JACK] default", "--jack-transport", "--tempo", "120", "--measure", "4",
            "--accent", sound, "--beat", sound, "--click", sound, "--beat-level", "-12",
            "--jack-name", "follow-test", "--jack-connect", client.PortName(), "--seconds", "60"};
}

// A click at 48 kHz that is loud from its first frame: its onset is its very frame.
std::string WriteSharpClick(const test::TempDir& dir) {
    const std::string path = (dir / "click_48k.wav").string();
    std::vector<std::int16_t> samples(2400);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(12000 * std::cos(2 * M_PI * 1000 * static_cast<double>(i) / 48000));
    }
    test::WriteWave16(path, 48000, 1, samples);
    return path;
}

bool Waits(const std::string& out) { return out.find("waiting for the JACK transport") != std::string::npos; }

void RollTo(const test::JackTransportClient& client, std::int64_t frame) {
    for (int step = 0; step < 10000 && client.Frame() < frame; ++step) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Each onset's click on a grid of `interval` frames from transport frame 0: the sound's own
// onset lies a few frames into it, the same for every click.
std::vector<std::int64_t> GridIndices(const std::vector<Onset>& onsets, std::int64_t interval) {
    std::vector<std::int64_t> indices;
    if (onsets.empty()) return indices;
    const std::int64_t into = onsets[0].frame % interval;
    EXPECT_LT(into, 200) << "the first click lies on the grid";
    for (const Onset& onset : onsets) {
        EXPECT_EQ((onset.frame - into) % interval, 0) << "onset at transport frame " << onset.frame;
        indices.push_back((onset.frame - into) / interval);
    }
    return indices;
}

std::vector<std::int64_t> Indices(std::int64_t from, std::int64_t to) {
    std::vector<std::int64_t> run;
    for (std::int64_t i = from; i <= to; ++i) run.push_back(i);
    return run;
}

// The accented clicks are those whose index is a multiple of the bar's beats.
void ExpectAccentsEvery(const std::vector<Onset>& onsets, const std::vector<std::int64_t>& indices, int beats) {
    for (std::size_t i = 0; i < onsets.size(); ++i) {
        const bool accent = indices[i] % beats == 0;
        EXPECT_EQ(onsets[i].peak > 0.5f * onsets[0].peak, accent) << "click " << indices[i] << " peak " << onsets[i].peak;
    }
}

// A server, a client that drives its transport and hears the click, and a play that follows it.
class JackTransportTest : public testing::Test {
protected:
    // False (the test fails) when any of them does not come up, or the play does not wait.
    bool Begin(double masterBpm = 0, double beatsPerBar = 4) {
        if (!server_.ready()) return false;
        environment_.emplace(server_.name());
        client_.emplace(server_.name(), "transport", masterBpm, beatsPerBar);
        if (!client_->ok()) return false;
        play_.emplace(FollowArgs(*client_));
        return play_->OutputSoFar(Waits);
    }
    // The same with MIDI out on, into a capture client, and a click heard on its first frame.
    bool BeginWithMidi(double masterBpm = 0, double beatsPerBar = 4, float beatType = 4) {
        if (!server_.ready()) return false;
        environment_.emplace(server_.name());
        client_.emplace(server_.name(), "transport", masterBpm, beatsPerBar, beatType);
        midi_.emplace(server_.name(), "midicapture", 8192);
        if (!client_->ok() || !midi_->ok()) return false;
        std::vector<std::string> args = FollowArgs(*client_, WriteSharpClick(dir_));
        for (const std::string& more : {std::string("--midi"), std::string("--midi-connect"), midi_->PortName()}) {
            args.push_back(more);
        }
        play_.emplace(args);
        return play_->OutputSoFar(Waits);
    }
    // Stops the transport and the play; what the play wrote.
    test::CliResult End() {
        client_->Stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        play_->Signal(SIGINT);
        return play_->Wait();
    }
    test::JackTransportClient& client() { return *client_; }
    test::JackMidiCapture& midi() { return *midi_; }

private:
    test::JackTestServer server_{48000};
    test::TempDir dir_;
    std::optional<ServerEnvironment> environment_;
    std::optional<test::JackTransportClient> client_;
    std::optional<test::JackMidiCapture> midi_;
    std::optional<test::CliProcess> play_;
};

TEST_F(JackTransportTest, NothingPlaysUntilTheTransportRollsThenTheClicksFollowItsFramesThroughAStopAndResume) {
    ASSERT_TRUE(Begin());
    test::JackTransportClient& client = this->client();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(client.Onsets().empty()) << "nothing before the transport starts";

    client.Start();
    RollTo(client, 4 * kBeat120 + kBeat120 / 4);
    client.Stop();
    const std::int64_t stoppedAt = client.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    client.Start();  // on at once, from where it stood
    RollTo(client, stoppedAt + 3 * kBeat120);
    const test::CliResult run = End();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("beat 1/4 > bar 1"), std::string::npos) << run.out;

    const std::vector<Onset> onsets = client.Onsets();
    const std::vector<std::int64_t> indices = GridIndices(onsets, kBeat120);
    // Bar 1 beat 1 at frame 0, and no click lost or doubled across the stop.
    EXPECT_EQ(indices, Indices(0, (stoppedAt + 3 * kBeat120 - 1) / kBeat120));
    ExpectAccentsEvery(onsets, indices, 4);
    EXPECT_EQ(client.SoundWhileStopped(), 0u);
}

TEST_F(JackTransportTest, ARelocationPlaysTheNextClickOnTheGridOfTheNewFrameRollingOrStopped) {
    ASSERT_TRUE(Begin());
    test::JackTransportClient& client = this->client();
    client.Start();
    RollTo(client, kBeat120 + kBeat120 / 4);
    // Rolling, into the middle of bar 2's second beat: the next click is bar 2's third.
    const std::int64_t rollingJump = 5 * kBeat120 + kBeat120 / 2;
    client.Locate(rollingJump);
    RollTo(client, 8 * kBeat120 + kBeat120 / 4);
    client.Stop();
    // Stopped, to a quarter into bar 3's fourth beat; it rolls from there.
    const std::int64_t stoppedJump = 11 * kBeat120 + kBeat120 / 4;
    client.Locate(stoppedJump);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    client.Start();
    RollTo(client, 14 * kBeat120 + kBeat120 / 4);
    EXPECT_EQ(End().status, 0);

    const std::vector<Onset> onsets = client.Onsets();
    const std::vector<std::int64_t> indices = GridIndices(onsets, kBeat120);
    // The clicks before the jump, then every one from the next grid position on.
    std::vector<std::int64_t> want{0, 1};
    for (std::int64_t i : Indices(6, 8)) want.push_back(i);
    for (std::int64_t i : Indices(12, 14)) want.push_back(i);
    EXPECT_EQ(indices, want);
    ExpectAccentsEvery(onsets, indices, 4);
    EXPECT_EQ(client.SoundWhileStopped(), 0u);
}

TEST_F(JackTransportTest, AnOutsideTimebaseMastersTempoAndBeatsPerBarDriveTheClickAndItsNewTempoTakesOver) {
    // 90 bpm in 3: a beat every 32000 frames, an accent every third; Tactivo's own 120 in 4 yields.
    ASSERT_TRUE(Begin(90, 3));
    test::JackTransportClient& client = this->client();
    client.Start();
    RollTo(client, 4 * kBeat90 + kBeat90 / 4);
    // Into the middle of bar 4's first beat: the next click is its second, on the master's grid.
    client.Locate(9 * kBeat90 + kBeat90 / 2);
    RollTo(client, 13 * kBeat90 + kBeat90 / 4);
    // The master goes to 120 (its bars laid anew from frame 0): a beat every 24000 frames.
    const std::int64_t changedAt = client.Frame();
    client.SetMasterBpm(120);
    RollTo(client, changedAt + 6 * kBeat120);
    EXPECT_EQ(End().status, 0);

    std::vector<Onset> onsets = client.Onsets();
    const auto change = std::find_if(onsets.begin(), onsets.end(), [&](const Onset& o) { return o.frame > changedAt; });
    std::vector<Onset> after(change, onsets.end());
    onsets.erase(change, onsets.end());
    const std::vector<std::int64_t> indices = GridIndices(onsets, kBeat90);
    std::vector<std::int64_t> want = Indices(0, 4);
    for (std::int64_t i : Indices(10, 13)) want.push_back(i);
    EXPECT_EQ(indices, want);
    ExpectAccentsEvery(onsets, indices, 3);

    // After the change, every click of the new tempo from the next one on, in threes still,
    // each interval exact. Where the beat lies the master tells only to a tick (1/1920 of a
    // beat, 12.5 frames here), the whole number it publishes: the grid is placed within one.
    ASSERT_FALSE(after.empty());
    const std::int64_t into = onsets[0].frame % kBeat90;
    constexpr std::int64_t kTickFrames = 13;
    std::vector<std::int64_t> afterIndices;
    for (std::size_t i = 0; i < after.size(); ++i) {
        const std::int64_t index = (after[i].frame - into + kTickFrames) / kBeat120;
        EXPECT_LE(std::llabs(after[i].frame - into - index * kBeat120), kTickFrames) << "onset at " << after[i].frame;
        if (i > 0) {
            EXPECT_EQ(after[i].frame - after[i - 1].frame, kBeat120) << "onset at " << after[i].frame;
        }
        afterIndices.push_back(index);
    }
    EXPECT_EQ(afterIndices, Indices(afterIndices.front(), afterIndices.front() + static_cast<std::int64_t>(after.size()) - 1));
    EXPECT_LE(afterIndices.front(), changedAt / kBeat120 + 2) << "a click or two at most is left out";
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].peak > 0.5f * onsets[0].peak, afterIndices[i] % 3 == 0) << "click " << afterIndices[i];
    }
}

// MIDI out while following: the notes go where the clicks are heard, by transport frame, through
// a relocation while rolling, a stop and resume, and one while stopped; each relocation ends the
// old track with a Stop and starts the new one with a Start once its silence is over, a stop of
// the transport sends Stop and its resume Continue, and the clock runs on the grid of the new
// place.
TEST_F(JackTransportTest, MidiNotesAndClockFollowTheTransportWhereTheClicksAreHeard) {
    ASSERT_TRUE(BeginWithMidi());
    test::JackTransportClient& client = this->client();
    client.Start();
    RollTo(client, kBeat120 + kBeat120 / 4);
    // Into the middle of bar 2's second beat, off the clock's grid of 1000 frames too.
    const std::int64_t jump = 5 * kBeat120 + kBeat120 / 2 + 333;
    client.Locate(jump);
    RollTo(client, 8 * kBeat120 + kBeat120 / 4);
    client.Stop();
    const std::int64_t stoppedAt = client.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    client.Start();
    RollTo(client, stoppedAt + 3 * kBeat120);
    client.Stop();
    const std::int64_t secondStop = client.Frame();
    // Stopped, to a quarter into bar 4's third beat (and off the clock's grid); it rolls from there.
    const std::int64_t stoppedJump = 14 * kBeat120 + kBeat120 / 4 + 77;
    client.Locate(stoppedJump);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    client.Start();
    RollTo(client, 17 * kBeat120 + kBeat120 / 4);
    EXPECT_EQ(End().status, 0);
    midi().Stop();

    const std::vector<Onset> onsets = client.Onsets();
    std::vector<test::JackMidiCapture::Event> events = midi().Events();
    EXPECT_EQ(midi().Overflow(), 0u);
    // Each run of the track: from a Start to the Stop that ends it (or the end).
    struct Run {
        std::int64_t start = 0;  // transport frame of the Start
        std::vector<std::int64_t> pulses;
        std::vector<std::pair<std::int64_t, std::uint8_t>> notes;
        std::vector<std::int64_t> stops, continues;
        int held = 0;   // notes on and not yet let go
        bool stopped = false;
    };
    std::vector<Run> runs;
    for (const test::JackMidiCapture::Event& e : events) {
        ASSERT_FALSE(e.bytes.empty());
        if (e.bytes == MidiBytes{0xFA}) {
            ASSERT_TRUE(runs.empty() || runs.back().stopped) << "a Start without a Stop before it";
            runs.emplace_back();
            runs.back().start = e.transportFrame;
            continue;
        }
        ASSERT_FALSE(runs.empty()) << "an event before the first Start";
        Run& run = runs.back();
        if (e.bytes == MidiBytes{0xFB}) {
            ASSERT_TRUE(run.stopped) << "a Continue without a Stop before it";
            EXPECT_TRUE(e.rolling);
            run.continues.push_back(e.transportFrame);
            run.stopped = false;
            continue;
        }
        if (e.bytes == MidiBytes{0xFC}) {
            ASSERT_FALSE(run.stopped) << "a second Stop, at " << e.transportFrame;
            EXPECT_EQ(run.held, 0) << "every note let go before the Stop";
            run.stops.push_back(e.transportFrame);
            run.stopped = true;
            continue;
        }
        ASSERT_FALSE(run.stopped) << "an event after the Stop, at " << e.transportFrame;
        if (e.bytes == MidiBytes{0xF8}) {
            EXPECT_TRUE(e.rolling) << "a pulse while the transport stands";
            run.pulses.push_back(e.transportFrame);
        } else if (e.bytes.size() == 3 && e.bytes[0] == 0x99) {
            EXPECT_TRUE(e.rolling) << "a note while the transport stands";
            run.notes.emplace_back(e.transportFrame, e.bytes[1]);
            ++run.held;
        } else if (e.bytes.size() == 3 && e.bytes[0] == 0x89) {
            --run.held;
        }
    }
    // One run from frame 0, one from each locate. The transport's stop stops the clock, and the
    // resume continues the second run where it stood; the locate while stopped stops it no more.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].start, 0);
    EXPECT_EQ(runs[0].stops.size(), 1u) << "the locate ends the old track";
    EXPECT_GE(runs[1].start, jump) << "the new track starts at the point or a little after";
    EXPECT_LT(runs[1].start, jump + kBeat120 / 4);
    ASSERT_EQ(runs[1].stops.size(), 2u) << "stopped by each stop of the transport";
    ASSERT_EQ(runs[1].continues.size(), 1u);
    EXPECT_EQ(runs[1].continues[0], runs[1].stops[0]) << "continued where the transport stood";
    EXPECT_GE(runs[1].stops[1], secondStop - 512);
    EXPECT_EQ(runs[2].start, stoppedJump) << "laid while the transport stood: heard from the point";
    EXPECT_TRUE(runs[2].stopped) << "the transport's stop at the end";
    EXPECT_TRUE(runs[2].continues.empty());

    // The clock: on the grid of transport frames (24 a beat), every pulse from the run's Start
    // on, none lost or doubled across the stop.
    for (const Run& run : runs) {
        ASSERT_FALSE(run.pulses.empty());
        EXPECT_EQ(run.pulses.front(), (run.start + 999) / 1000 * 1000) << "the first pulse of the run from " << run.start;
        for (std::size_t i = 1; i < run.pulses.size(); ++i) {
            ASSERT_EQ(run.pulses[i] - run.pulses[i - 1], 1000) << "pulse at " << run.pulses[i];
        }
    }
    EXPECT_GT(runs[1].pulses.back(), secondStop - 1000) << "the clock goes on after the resume";

    // The notes: on the frames the clicks are heard, the accent on each bar's first beat, and no
    // note of the old track after the locate.
    std::vector<std::int64_t> noted, heard;
    for (const Run& run : runs) {
        for (const auto& [frame, note] : run.notes) {
            noted.push_back(frame);
            const bool barStart = frame % (4 * kBeat120) == 0;
            EXPECT_EQ(note, barStart ? 76 : 77) << "note at " << frame;
        }
    }
    for (const Onset& onset : onsets) heard.push_back(onset.frame);
    EXPECT_EQ(noted, heard);
    std::vector<std::int64_t> want{0, 1};
    for (std::int64_t i : Indices(6, 8)) want.push_back(i);
    for (std::int64_t i : Indices(9, (secondStop - 1) / kBeat120)) want.push_back(i);
    for (std::int64_t i : Indices(15, 17)) want.push_back(i);
    std::vector<std::int64_t> beats;
    for (std::int64_t frame : noted) beats.push_back(frame % kBeat120 == 0 ? frame / kBeat120 : -frame);
    EXPECT_EQ(beats, want);
    for (std::size_t r = 1; r < runs.size(); ++r) {
        for (const auto& [frame, note] : runs[r].notes) EXPECT_GT(frame, runs[r].start - 1) << "a note of an old track";
    }
}

// An outside master in 6/8 tells its tempo in eighths: the notes fall on its eighths, the accent
// on each bar's first, and the clock runs 24 pulses a quarter note, 12 an eighth.
TEST_F(JackTransportTest, MidiFollowsAnOutsideMastersEighthsWithTwelvePulsesEach) {
    // 180 eighths a minute: an eighth every 16000 frames, bars of 96000.
    constexpr std::int64_t kEighth = 16000;
    ASSERT_TRUE(BeginWithMidi(180, 6, 8));
    test::JackTransportClient& client = this->client();
    client.Start();
    RollTo(client, 8 * kEighth + kEighth / 4);
    EXPECT_EQ(End().status, 0);
    midi().Stop();

    std::vector<std::int64_t> notes, pulses;
    for (const test::JackMidiCapture::Event& e : midi().Events()) {
        if (e.bytes == MidiBytes{0xF8}) pulses.push_back(e.transportFrame);
        if (e.bytes.size() != 3 || e.bytes[0] != 0x99) continue;
        notes.push_back(e.transportFrame);
        EXPECT_EQ(e.bytes[1], e.transportFrame % (6 * kEighth) == 0 ? 76 : 77) << "note at " << e.transportFrame;
    }
    std::vector<std::int64_t> heard;
    for (const Onset& onset : client.Onsets()) heard.push_back(onset.frame);
    EXPECT_EQ(notes, heard);
    std::vector<std::int64_t> eighths;
    for (std::int64_t i = 0; i <= 8; ++i) eighths.push_back(i * kEighth);
    EXPECT_EQ(notes, eighths);
    // Every pulse of the eighths rolled over, each on the grid of twelve an eighth.
    std::vector<std::int64_t> want;
    for (std::int64_t p = 0; p <= 8 * 12; ++p) want.push_back((p * kEighth + 6) / 12);
    ASSERT_GE(pulses.size(), want.size());
    pulses.resize(want.size());
    EXPECT_EQ(pulses, want);
}

TEST(JackTransportGoneTest, KillingTheServerWhileFollowingEndsThePlayWithAClearMessage) {
    test::JackTestServer server(48000, test::JackTestServer::Use::kOwn);
    ASSERT_TRUE(server.ready());
    const ServerEnvironment environment(server.name());
    test::CliProcess play({"play", "--device", "[JACK] default", "--jack-transport", "--seconds", "30",
                           "--jack-connect", "none"});
    ASSERT_TRUE(play.OutputSoFar(Waits));
    server.Kill();
    const test::CliResult run = play.Wait();
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("playback stopped: the JACK server stopped or dropped the client"), std::string::npos)
        << run.err;
}

}  // namespace follow

}  // namespace
}  // namespace tactivo

// tactivo-cli on a real JACK server (jackd with the dummy driver).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli_runner.h"
#include "settings/settings_store.h"
#include "support/jack_server.h"
#include "support/signal_measures.h"
#include "support/temp_dir.h"
#include "support/wave_fixture.h"

namespace tactivo {
namespace {

constexpr char kAccent[] = TACTIVO_FIXTURES_DIR "/accent_1500hz_44k.wav";  // 50 ms at 44.1 kHz
constexpr float kOnsetLevel = 0.01f;
constexpr std::size_t kQuietBefore = 4000;  // frames of silence that come before an onset

// Points libjack in this process and in every child at the server.
class ServerEnvironment {
public:
    explicit ServerEnvironment(const std::string& server) {
        const char* old = std::getenv("JACK_DEFAULT_SERVER");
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
    std::string previous_;
};

// Frames at which the signal rises above the onset level after a quiet stretch.
std::vector<std::size_t> Onsets(const std::vector<float>& samples) {
    std::vector<std::size_t> onsets;
    std::size_t lastLoud = 0;
    bool heard = false;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::fabs(samples[i]) <= kOnsetLevel) continue;
        if (!heard || i - lastLoud > kQuietBefore) onsets.push_back(i);
        heard = true;
        lastLoud = i;
    }
    return onsets;
}

// The best correlation of the reference with the recording near `at`.
double BestCorrelation(const std::vector<float>& recorded, std::size_t at, const std::vector<float>& reference) {
    double best = -1;
    for (int lag = -8; lag <= 8; ++lag) {
        const auto from = static_cast<std::ptrdiff_t>(at) + lag;
        if (from < 0 || static_cast<std::size_t>(from) + reference.size() > recorded.size()) continue;
        const std::vector<float> piece(recorded.begin() + from,
                                       recorded.begin() + from + static_cast<std::ptrdiff_t>(reference.size()));
        best = std::max(best, test::Correlation(piece, reference));
    }
    return best;
}

std::vector<float> SoxReference(std::int32_t rate) {
    const std::string bytes =
        test::ReadFileText(std::string(TACTIVO_FIXTURES_DIR) + "/accent_1500hz_" + std::to_string(rate) + ".ref.raw");
    std::vector<float> out(bytes.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto v = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                                 static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
        out[i] = static_cast<float>(v) / 32768.0f;
    }
    return out;
}

class JackPlayTest : public testing::TestWithParam<std::int32_t> {};

TEST_P(JackPlayTest, ClicksLandExactlyOnTheGridAtTheServersRateWithTheSoundsPitchKept) {
    const std::int32_t rate = GetParam();
    const test::JackTestServer server(rate);
    ASSERT_TRUE(server.ready()) << "jackd at " << rate << " Hz did not start";
    const ServerEnvironment environment(server.name());
    test::JackCapture capture(server.name(), "capture", static_cast<std::size_t>(rate) * 8);
    ASSERT_TRUE(capture.ok());

    // 120 bpm: a beat every half second; every click is the 44.1 kHz accent.
    test::CliProcess play({"play", "--device", "[JACK] default", "--tempo", "120", "--accent", kAccent,
                           "--beat", kAccent, "--click", kAccent, "--seconds", "3.2", "--jack-name",
                           "grid-test", "--jack-connect", capture.PortName()});
    std::vector<std::string> connected;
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
    ASSERT_GE(onsets.size(), 6u) << "clicks recorded";
    const std::size_t beat = static_cast<std::size_t>(rate) * 60 / 120;
    for (std::size_t i = 1; i < onsets.size(); ++i) {
        EXPECT_EQ(onsets[i] - onsets[i - 1], beat) << "interval " << i << " at " << rate;
    }

    // Each click is the accent resampled to the server's rate: sox's conversion of it.
    const std::vector<float> reference = SoxReference(rate);
    std::size_t referenceOnset = 0;
    while (referenceOnset < reference.size() && std::fabs(reference[referenceOnset]) <= kOnsetLevel) ++referenceOnset;
    for (std::size_t i = 0; i + 1 < onsets.size(); ++i) {
        EXPECT_GE(BestCorrelation(recorded, onsets[i] - referenceOnset, reference), 0.999) << "click " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, JackPlayTest, testing::Values(48000, 96000),
                         [](const testing::TestParamInfo<std::int32_t>& info) {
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
    test::JackTestServer server(48000, test::JackTestServer::Use::kOwn);
    ASSERT_TRUE(server.ready());
    const ServerEnvironment environment(server.name());
    test::CliProcess play({"play", "--device", "[JACK] default", "--seconds", "30", "--jack-connect", "none"});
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
    DeleteSettingValue(u"Settings", u"SoundOutDevice");
    EXPECT_NE(run.out.find("output-rate=48000\noutput-rate-from=the output device's own rate\n"
                           "played=resampled\npitch=1.000\n"),
              std::string::npos)
        << run.out;
}

}  // namespace
}  // namespace tactivo

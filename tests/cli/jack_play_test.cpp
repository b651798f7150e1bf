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

}  // namespace
}  // namespace tactivo

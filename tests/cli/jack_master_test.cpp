// tactivo-cli as the JACK timebase master on a real server (jackd with the dummy driver): what
// another client of the transport reads.

#include <jack/jack.h>
#include <jack/transport.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli_runner.h"
#include "support/file_text.h"
#include "support/jack_server.h"
#include "support/temp_dir.h"

namespace tactivo {
namespace {

constexpr std::int32_t kRate = 48000;

// The map the test plays, as a musician counts it at 48 kHz.
struct Stretch {
    std::int32_t bars;
    std::int32_t beats;
    std::int32_t beatType;
    std::int64_t beatFrames;
    double bpm;  // beats of beatType a minute
};
constexpr char kMap[] =
    "2 7/4 240 XxxxXxx\n"  // a 7 grouped 4+3, a quarter at 240: 12000 frames
    "2 6/8 90\n"           // an eighth at 180: 16000 frames
    "1 4/4 120\n";         // 24000 frames, then the last bar for ever
constexpr Stretch kStretches[] = {{2, 7, 4, 12000, 240.0}, {2, 6, 8, 16000, 180.0}, {1, 4, 4, 24000, 120.0}};

struct Bbt {
    std::int32_t bar, beat, tick, beatsPerBar, beatType;
    double bpm, barStartTick;
    bool operator==(const Bbt&) const = default;
};

void PrintTo(const Bbt& b, std::ostream* out) {
    *out << b.bar << "|" << b.beat << "|" << b.tick << " of " << b.beatsPerBar << "/" << b.beatType << " at "
         << b.bpm << " from tick " << b.barStartTick;
}

// Where the music puts a frame, counted bar by bar.
Bbt Expected(std::int64_t frame) {
    Bbt at{1, 1, 0, 0, 0, 0, 0};
    std::int64_t barStart = 0;
    for (std::size_t s = 0;; s = std::min(s + 1, std::size(kStretches) - 1)) {
        const Stretch& st = kStretches[s];
        // The last stretch's last bar repeats.
        const std::int32_t bars = s + 1 < std::size(kStretches) ? st.bars : 1 << 30;
        for (std::int32_t b = 0; b < bars; ++b) {
            const std::int64_t length = st.beats * st.beatFrames;
            if (frame < barStart + length) {
                const std::int64_t into = frame - barStart;
                return {at.bar, static_cast<std::int32_t>(into / st.beatFrames) + 1,
                        static_cast<std::int32_t>(into % st.beatFrames * 1920 / st.beatFrames), st.beats, st.beatType,
                        st.bpm, at.barStartTick};
            }
            barStart += length;
            ++at.bar;
            at.barStartTick += 1920.0 * st.beats;
        }
    }
}

Bbt BbtOf(const jack_position_t& pos) {
    return {pos.bar, pos.beat, pos.tick, static_cast<std::int32_t>(pos.beats_per_bar),
            static_cast<std::int32_t>(pos.beat_type), pos.beats_per_minute, pos.bar_start_tick};
}

// A client of the transport, as a DAW or a drum machine would be.
class TransportClient {
public:
    explicit TransportClient(const std::string& server) {
        jack_status_t status{};
        client_ = jack_client_open("bbt-reader",
                                   static_cast<jack_options_t>(JackNoStartServer | JackServerName), &status,
                                   server.c_str());
        if (client_ != nullptr && jack_activate(client_) != 0) {
            jack_client_close(client_);
            client_ = nullptr;
        }
    }
    ~TransportClient() {
        if (client_ == nullptr) return;
        jack_transport_stop(client_);
        jack_release_timebase(client_);
        jack_deactivate(client_);
        jack_client_close(client_);
    }
    TransportClient(const TransportClient&) = delete;
    TransportClient& operator=(const TransportClient&) = delete;

    bool ok() const { return client_ != nullptr; }
    jack_client_t* get() const { return client_; }

    // Relocates the stopped transport and waits (boundedly) for a master's answer at the frame.
    std::optional<jack_position_t> LocateAndRead(jack_nframes_t frame) const {
        jack_transport_locate(client_, frame);
        for (int step = 0; step < 400; ++step) {
            jack_position_t pos{};
            jack_transport_query(client_, &pos);
            if (pos.frame == frame && (pos.valid & JackPositionBBT) != 0) return pos;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return std::nullopt;
    }

    // Whether this client may become the master if nobody holds it (a conditional request).
    int TryTakingTheMaster() const {
        return jack_set_timebase_callback(client_, 1, [](jack_transport_state_t, jack_nframes_t, jack_position_t*, int,
                                                         void*) {}, nullptr);
    }

private:
    jack_client_t* client_ = nullptr;
};

class ServerEnvironment {
public:
    explicit ServerEnvironment(const std::string& server) { ::setenv("JACK_DEFAULT_SERVER", server.c_str(), 1); }
    ~ServerEnvironment() { ::unsetenv("JACK_DEFAULT_SERVER"); }
};

TEST(JackMasterTest, AnotherClientReadsTheBarsBeatsAndTempoOfAMapWhereverTheTransportIs) {
    const test::JackTestServer server(kRate);
    ASSERT_TRUE(server.ready());
    const ServerEnvironment environment(server.name());
    const test::TempDir dir;
    test::WriteFileText(dir / "song.map", kMap);
    TransportClient reader(server.name());
    ASSERT_TRUE(reader.ok());

    test::CliProcess play({"play", "--device", "[JACK] default", "--jack-master", "--map", (dir / "song.map").string(),
                           "--jack-connect", "none", "--seconds", "8"});
    // The master follows the transport: it waits for it to roll.
    ASSERT_TRUE(play.OutputSoFar(
        [](const std::string& out) { return out.find("waiting for the JACK transport") != std::string::npos; }));
    // Tactivo answers as the master: a relocation to 0 reads bar 1 once it has taken it.
    bool mastered = false;
    for (int step = 0; step < 10 && !mastered; ++step) {
        const auto pos = reader.LocateAndRead(0);
        mastered = pos && BbtOf(*pos) == Expected(0);
    }
    ASSERT_TRUE(mastered);
    EXPECT_EQ(reader.TryTakingTheMaster(), EBUSY) << "held by Tactivo";

    // Relocations just before and at the bar lines and beats, the tempo change, past the end.
    const std::vector<jack_nframes_t> frames{11999,  12000,  83999,  84000,  167999, 168000, 183999,
                                             184000, 263999, 264000, 359999, 360000, 455999, 456000,
                                             456000 + 96000 * 10 + 36000,        5,      100000};
    for (const jack_nframes_t frame : frames) {
        const auto pos = reader.LocateAndRead(frame);
        ASSERT_TRUE(pos) << "no answer at " << frame;
        EXPECT_EQ(BbtOf(*pos), Expected(frame)) << "at " << frame;
        EXPECT_EQ(pos->ticks_per_beat, 1920.0);
    }

    // Rolling across the change from the 7 to the 6/8: every period's position is the music's.
    ASSERT_TRUE(reader.LocateAndRead(150000));
    jack_transport_start(reader.get());
    std::vector<jack_nframes_t> seen;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1200);
    while (std::chrono::steady_clock::now() < until) {
        jack_position_t pos{};
        if (jack_transport_query(reader.get(), &pos) == JackTransportRolling && (pos.valid & JackPositionBBT) != 0) {
            if (seen.empty() || seen.back() != pos.frame) {
                seen.push_back(pos.frame);
                ASSERT_EQ(BbtOf(pos), Expected(pos.frame)) << "rolling at " << pos.frame;
                ASSERT_LE(pos.beat, static_cast<std::int32_t>(pos.beats_per_bar));
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    jack_transport_stop(reader.get());
    ASSERT_GE(seen.size(), 20u) << "periods read while rolling";
    EXPECT_LT(seen.front(), 168000u);
    EXPECT_GT(seen.back(), 168000u) << "the change to 6/8 was crossed";

    // Once the playback has stopped the master is free for another client.
    const test::CliResult run = play.Wait();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(reader.TryTakingTheMaster(), 0);
}

}  // namespace
}  // namespace tactivo

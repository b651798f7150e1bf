// tactivo-cli as the JACK timebase master on a real server (jackd with the dummy driver): what
// another client of the transport reads.

#include <jack/jack.h>
#include <jack/transport.h>

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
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
        client_ = test::OpenTestClient(server, "bbt-reader", test::TestClientName::kNumbered);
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

// Whether Tactivo answers as the master: a relocation to 0 reads bar 1 once it has taken it.
bool AnswersAsTheMaster(const TransportClient& reader) {
    for (int step = 0; step < 10; ++step) {
        const auto pos = reader.LocateAndRead(0);
        if (pos && BbtOf(*pos) == Expected(0)) return true;
    }
    return false;
}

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
    ASSERT_TRUE(AnswersAsTheMaster(reader));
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

// The master with MIDI out: the notes another client hears fall where the bars and beats it
// reads put them, the accent on the first beat of every bar (and on the fifth of the grouped
// 7), the clock at 24 pulses a quarter note in 7/4 and in 6/8, through locates while rolling;
// rolled or moved past the map's end it is silent, and moved back into the map it plays again.
TEST(JackMasterTest, TheNotesHeardFallOnTheBeatsTheMasterPublishes) {
    const test::JackTestServer server(kRate);
    ASSERT_TRUE(server.ready());
    const ServerEnvironment environment(server.name());
    const test::TempDir dir;
    test::WriteFileText(dir / "song.map", kMap);
    TransportClient reader(server.name());
    ASSERT_TRUE(reader.ok());
    test::JackMidiCapture midi(server.name(), "midicapture", 8192);
    ASSERT_TRUE(midi.ok());

    test::CliProcess play({"play", "--device", "[JACK] default", "--jack-master", "--map", (dir / "song.map").string(),
                           "--jack-connect", "none", "--midi", "--midi-connect", midi.PortName(), "--seconds", "60"});
    ASSERT_TRUE(play.OutputSoFar(
        [](const std::string& out) { return out.find("waiting for the JACK transport") != std::string::npos; }));
    ASSERT_TRUE(AnswersAsTheMaster(reader));

    auto rollTo = [&](jack_nframes_t frame) {
        for (int step = 0; step < 5000 && jack_get_current_transport_frame(reader.get()) < frame; ++step) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    // Locates the rolling transport and waits (boundedly) until it rolls from there.
    auto locate = [&](jack_nframes_t frame) {
        jack_transport_locate(reader.get(), frame);
        for (int step = 0; step < 1000; ++step) {
            const jack_nframes_t now = jack_get_current_transport_frame(reader.get());
            if (now >= frame && now < frame + kRate / 2) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ADD_FAILURE() << "the transport did not go to " << frame;
    };
    // From the grouped 7's second bar into the 6/8; rolling, into the map's last bar (bar 5, a
    // little into its third beat) and on past its end at 456000, further past it, then back into
    // the first bar.
    constexpr jack_nframes_t kFirst = 150000;
    constexpr jack_nframes_t kJump = 360000 + 2 * 24000 + 5000;
    constexpr jack_nframes_t kEnd = 456000;
    constexpr jack_nframes_t kBack = 3 * 12000 + 5000;
    ASSERT_TRUE(reader.LocateAndRead(kFirst));
    jack_transport_start(reader.get());
    rollTo(230000);
    const jack_nframes_t firstLeft = jack_get_current_transport_frame(reader.get());
    locate(kJump);
    rollTo(kEnd + 48000);
    locate(kEnd + 100000);
    rollTo(kEnd + 100000 + 36000);
    locate(kBack);
    rollTo(kBack + 72000);
    jack_transport_stop(reader.get());
    const jack_nframes_t stoppedAt = jack_get_current_transport_frame(reader.get());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    midi.Stop();
    EXPECT_EQ(midi.Overflow(), 0u);
    play.Signal(SIGINT);
    const test::CliResult run = play.Wait();
    EXPECT_EQ(run.status, 0) << run.err;

    // What rolled, and the beats in it by the music (those in the first moments after a locate,
    // before the relocated track is in, are not heard; past the map's end there are none).
    constexpr jack_nframes_t kSettle = kRate * 20 / 1000;
    const std::vector<std::pair<std::int64_t, std::int64_t>> spans{
        {kFirst, firstLeft}, {kJump + kSettle, kEnd}, {kBack + kSettle, stoppedAt}};
    std::vector<std::int64_t> beats;
    for (const auto& [from, to] : spans) {
        for (std::int64_t f = from; f < to; ++f) {
            if (Expected(f).tick == 0 && Expected(f - 1).tick != 0) beats.push_back(f);
        }
    }

    std::vector<std::int64_t> noted;
    std::vector<std::int64_t> pulses;
    for (const test::JackMidiCapture::Event& e : midi.Events()) {
        if (e.bytes == std::vector<std::uint8_t>{0xF8}) pulses.push_back(e.transportFrame);
        if (e.bytes.size() != 3 || e.bytes[0] != 0x99) continue;
        ASSERT_TRUE(e.rolling);
        // The note's beat as the reader is told it in the note's period: at the period's first
        // frame when the tick there is 0, else the next beat, due where the tempo puts it.
        const jack_position_t& at = e.period;
        ASSERT_NE(at.valid & JackPositionBBT, 0) << "at " << e.transportFrame;
        EXPECT_EQ(BbtOf(at), Expected(at.frame)) << "at " << at.frame;
        const double beatFrames = 60.0 * kRate / at.beats_per_minute;
        std::int32_t beat = at.beat;
        double beatAt = at.frame;
        if (at.tick != 0 || e.transportFrame != at.frame) {
            beatAt += (at.ticks_per_beat - at.tick) / at.ticks_per_beat * beatFrames;
            beat = beat % static_cast<std::int32_t>(at.beats_per_bar) + 1;
        }
        EXPECT_LE(std::fabs(static_cast<double>(e.transportFrame) - beatAt), beatFrames / at.ticks_per_beat)
            << "note at " << e.transportFrame << ", the reader's beat " << beat << " at " << beatAt;
        const bool accent = beat == 1 || (at.beats_per_bar == 7 && beat == 5);
        EXPECT_EQ(e.bytes[1], accent ? 76 : 77) << "note at " << e.transportFrame << " on beat " << beat;
        noted.push_back(e.transportFrame);
    }
    EXPECT_EQ(noted, beats);

    // The clock: between two beats heard one after the other, 24 pulses a quarter note, the first
    // on the beat.
    ASSERT_GE(beats.size(), 10u);
    std::size_t checked = 0;
    for (std::size_t i = 0; i + 1 < beats.size(); ++i) {
        const Bbt bbt = Expected(beats[i]);
        if (beats[i + 1] - beats[i] != std::llround(60.0 * kRate / bbt.bpm)) continue;  // not the next beat
        std::vector<std::int64_t> in;
        for (std::int64_t p : pulses) {
            if (p >= beats[i] && p < beats[i + 1]) in.push_back(p);
        }
        ASSERT_FALSE(in.empty()) << "no pulse in the beat at " << beats[i];
        EXPECT_EQ(in.front(), beats[i]) << "the beat at " << beats[i];
        EXPECT_EQ(static_cast<std::int32_t>(in.size()), 96 / bbt.beatType) << "the beat at " << beats[i];
        ++checked;
    }
    EXPECT_GE(checked, 8u);
}

}  // namespace
}  // namespace tactivo

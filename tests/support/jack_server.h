#pragma once

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/transport.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace tactivo::test {

// How a test client is named on its server: exactly as asked (a second one of the name fails),
// or numbered by JACK when the name is taken (for a short-lived client that many may open).
enum class TestClientName { kExact, kNumbered };

// A client of the named server (never one it starts), or null when the server does not answer.
inline jack_client_t* OpenTestClient(const std::string& server, const std::string& name,
                                     TestClientName naming = TestClientName::kExact) {
    int options = JackNoStartServer | JackServerName;
    if (naming == TestClientName::kExact) options |= JackUseExactName;
    jack_status_t status{};
    return jack_client_open(name.c_str(), static_cast<jack_options_t>(options), &status, server.c_str());
}

// A JACK server for one test: jackd with the dummy driver under a name of its own (the test's),
// so tests never meet a user's server or each other's. CI may start one at 48 kHz for the whole run
// and name it in TACTIVO_TEST_JACK_SERVER; a test that needs no server of its own uses it.
// JACK's shared registry of servers is not safe against servers starting, stopping and being
// joined by clients in several processes at once: tests that use a server take turns, across
// every test process on the machine.
class JackTestsTurn {
public:
    JackTestsTurn() : fd_(::open("/tmp/tactivo-jack-tests.lock", O_RDONLY | O_CREAT | O_CLOEXEC, 0644)) {
        if (fd_ >= 0) ::flock(fd_, LOCK_EX);
    }
    ~JackTestsTurn() {
        if (fd_ >= 0) ::close(fd_);
    }
    JackTestsTurn(const JackTestsTurn&) = delete;
    JackTestsTurn& operator=(const JackTestsTurn&) = delete;

private:
    int fd_;
};

class JackTestServer {
public:
    enum class Use { kShared, kOwn };

    explicit JackTestServer(std::int32_t rate, Use use = Use::kShared) : rate_(rate) {
        // A server that is not up yet is what the start-up loop asks about: no news.
        jack_set_error_function([](const char*) {});
        jack_set_info_function([](const char*) {});
        const char* shared = std::getenv("TACTIVO_TEST_JACK_SERVER");
        if (use == Use::kShared && shared != nullptr && *shared != '\0' && RateOf(shared) == rate) {
            name_ = shared;
            ready_ = true;
            return;
        }
        name_ = OwnName(rate);
        ready_ = Start();
    }

    ~JackTestServer() {
        // A killed server's entry in JACK's registry goes only when a server of its name starts
        // again: one more start and a clean stop free it, so that no run fills the registry.
        if (killed_) Start();
        Stop();
    }

    JackTestServer(const JackTestServer&) = delete;
    JackTestServer& operator=(const JackTestServer&) = delete;

    bool ready() const { return ready_; }
    const std::string& name() const { return name_; }
    std::int32_t rate() const { return rate_; }
    // As a crash would end it: no goodbye to its clients.
    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        killed_ = true;
    }

    // One name for each test binary, test and rate, the same in every run: JACK keeps a few
    // servers in a registry that frees a killed server's entry only when a server of the same
    // name starts. The binary's path keeps two build trees that test at once apart.
    static std::string OwnName(std::int32_t rate) {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        std::error_code ignored;
        std::string full = std::filesystem::read_symlink("/proc/self/exe", ignored).string() + ":";
        full += test ? std::string(test->test_suite_name()) + "." + test->name() : "none";
        char hash[17];
        std::snprintf(hash, sizeof hash, "%016zx", std::hash<std::string>{}(full));
        return "tactivo-test-" + std::to_string(rate) + "-" + hash;
    }

    // The rate of the named server, 0 when it does not answer.
    static std::int32_t RateOf(const std::string& server) {
        jack_client_t* client = OpenTestClient(server, "tactivo-test-ask", TestClientName::kNumbered);
        if (client == nullptr) return 0;
        const auto rate = static_cast<std::int32_t>(jack_get_sample_rate(client));
        jack_client_close(client);
        return rate;
    }

private:
    // Starts jackd under name_ at rate_; true once it answers.
    bool Start() {
        const std::string rateText = std::to_string(rate_);
        std::vector<std::string> args{"jackd", "--no-realtime", "-S", "-n", name_, "-d", "dummy",
                                      "-r", rateText, "-p", "256"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid_, "jackd", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // Answers within a second or two, later on a busy machine; the bound only keeps a broken
        // set-up from hanging.
        for (int step = 0; pid_ > 0 && step < 800; ++step) {
            if (RateOf(name_) == rate_) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return false;
    }

    void Stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    JackTestsTurn turn_;  // first: taken before the server starts, given back after it ended
    std::int32_t rate_;
    std::string name_;
    pid_t pid_ = -1;
    bool ready_ = false;
    bool killed_ = false;
};

// A client with one input port that records what reaches it, from its activation on, into
// memory reserved beforehand.
class JackCapture {
public:
    JackCapture(const std::string& server, const std::string& clientName, std::size_t frames)
        : samples_(frames, 0.0f) {
        client_ = OpenTestClient(server, clientName);
        if (client_ == nullptr) return;
        port_ = jack_port_register(client_, "in_1", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        jack_set_process_callback(client_, &JackCapture::Process, this);
        if (port_ == nullptr || jack_activate(client_) != 0) {
            jack_client_close(client_);
            client_ = nullptr;
        }
    }

    ~JackCapture() { Stop(); }

    bool ok() const { return client_ != nullptr; }
    std::string PortName() const { return client_ ? jack_port_name(port_) : ""; }
    // The ports connected to the input now.
    std::vector<std::string> Connections() const {
        std::vector<std::string> names;
        if (client_ == nullptr) return names;
        if (const char** ports = jack_port_get_connections(port_)) {
            for (const char** p = ports; *p != nullptr; ++p) names.emplace_back(*p);
            jack_free(ports);
        }
        return names;
    }
    void Stop() {
        if (client_ == nullptr) return;
        jack_deactivate(client_);
        jack_client_close(client_);
        client_ = nullptr;
    }
    // The server's frame at which the recording starts (call after Stop).
    jack_nframes_t FirstFrame() const { return firstFrame_; }
    // What was recorded (call after Stop).
    std::vector<float> Samples() const {
        return std::vector<float>(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(written_.load()));
    }

private:
    // Each period goes where its frame time puts it, so a period this client missed leaves a
    // gap instead of moving everything after it.
    static int Process(jack_nframes_t frames, void* arg) {
        auto* self = static_cast<JackCapture*>(arg);
        const auto* in = static_cast<const float*>(jack_port_get_buffer(self->port_, frames));
        const jack_nframes_t now = jack_last_frame_time(self->client_);
        if (!self->started_) {
            // The clock starts with the first sound, however long the player took to start on
            // a loaded machine: the silence before it would only fill the memory.
            if (std::all_of(in, in + frames, [](float v) { return v == 0.0f; })) return 0;
            self->firstFrame_ = now;
            self->started_ = true;
        }
        std::size_t at = static_cast<jack_nframes_t>(now - self->firstFrame_);
        for (jack_nframes_t i = 0; i < frames && at < self->samples_.size(); ++i) self->samples_[at++] = in[i];
        if (at > self->written_.load(std::memory_order_relaxed)) self->written_.store(at, std::memory_order_release);
        return 0;
    }

    std::vector<float> samples_;
    std::atomic<std::size_t> written_{0};
    bool started_ = false;
    jack_nframes_t firstFrame_ = 0;
    jack_client_t* client_ = nullptr;
    jack_port_t* port_ = nullptr;
};

// A client with one MIDI input port that records each event that reaches it, with the
// server's frame it falls on and the transport's (and where the transport stood at its
// period's first frame, as a timebase master tells it), into memory reserved beforehand.
class JackMidiCapture {
public:
    struct Event {
        jack_nframes_t frame;
        std::vector<std::uint8_t> bytes;
        std::int64_t transportFrame = 0;
        bool rolling = false;       // the transport, in the event's period
        jack_position_t period{};   // at the period's first frame
    };

    JackMidiCapture(const std::string& server, const std::string& clientName, std::size_t most)
        : events_(most) {
        for (Slot& slot : events_) slot.bytes.reserve(3);
        client_ = OpenTestClient(server, clientName);
        if (client_ == nullptr) return;
        port_ = jack_port_register(client_, "midi_in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        jack_set_process_callback(client_, &JackMidiCapture::Process, this);
        if (port_ == nullptr || jack_activate(client_) != 0) {
            jack_client_close(client_);
            client_ = nullptr;
        }
    }

    ~JackMidiCapture() { Stop(); }

    bool ok() const { return client_ != nullptr; }
    std::string PortName() const { return client_ ? jack_port_name(port_) : ""; }
    void Stop() {
        if (client_ == nullptr) return;
        jack_deactivate(client_);
        jack_client_close(client_);
        client_ = nullptr;
    }
    // What was recorded (call after Stop); more than fit are counted in Overflow.
    std::vector<Event> Events() const {
        std::vector<Event> events;
        for (std::size_t i = 0; i < count_.load(); ++i) {
            const Slot& slot = events_[i];
            events.push_back({slot.frame, slot.bytes, slot.transportFrame, slot.rolling, slot.period});
        }
        return events;
    }
    std::size_t Overflow() const { return overflow_.load(); }

private:
    struct Slot {
        jack_nframes_t frame = 0;
        std::vector<std::uint8_t> bytes;  // capacity reserved: assigning up to 3 bytes allocates nothing
        std::int64_t transportFrame = 0;
        bool rolling = false;
        jack_position_t period{};
    };

    static int Process(jack_nframes_t frames, void* arg) {
        auto* self = static_cast<JackMidiCapture*>(arg);
        void* buffer = jack_port_get_buffer(self->port_, frames);
        const jack_nframes_t start = jack_last_frame_time(self->client_);
        jack_position_t pos{};
        const bool rolling = jack_transport_query(self->client_, &pos) == JackTransportRolling;
        const std::uint32_t count = jack_midi_get_event_count(buffer);
        for (std::uint32_t i = 0; i < count; ++i) {
            jack_midi_event_t event{};
            if (jack_midi_event_get(&event, buffer, i) != 0) continue;
            const std::size_t at = self->count_.load(std::memory_order_relaxed);
            if (at >= self->events_.size() || event.size > 3) {
                self->overflow_.fetch_add(1);
                continue;
            }
            Slot& slot = self->events_[at];
            slot.frame = start + event.time;
            slot.transportFrame = static_cast<std::int64_t>(pos.frame) + event.time;
            slot.rolling = rolling;
            slot.period = pos;
            slot.bytes.assign(event.buffer, event.buffer + event.size);
            self->count_.store(at + 1, std::memory_order_release);
        }
        return 0;
    }

    std::vector<Slot> events_;
    std::atomic<std::size_t> count_{0};
    std::atomic<std::size_t> overflow_{0};
    jack_client_t* client_ = nullptr;
    jack_port_t* port_ = nullptr;
};

}  // namespace tactivo::test

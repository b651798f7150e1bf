/*
 * Plays 16-bit wave buffers through a JACK client. Write puts headers on a lock-free queue, JACK's
 * process thread turns their samples into floats on the client's ports, and a completion thread
 * hands finished headers back and sets the done event. A header thus travels from queue_ through
 * current_ to played_. A reset is a numbered request that the process thread answers; when no
 * answer comes, the buffers are taken back from outside. The optional MIDI port and transport
 * follower work inside the same process callback. Around the stream stand the one-run choices, the
 * parser of connection lists and the server probe.
 */
#include "audio/jack_wave_out.h"

#include <jack/jack.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "audio/jack_midi_out.h"
#include "audio/jack_timebase.h"
#include "audio/jack_transport_follow.h"
#include "audio/one_run_choice.h"
#include "base/ascii_case.h"

namespace tactivo {

namespace {

// Sizes ports_ and the per-period pointer array. OpenJackWaveOut refuses a format with more
// channels, which keeps every channel index in range.
constexpr std::size_t kMaxJackChannels = JackPortFeed::kMaxChannels;
// The completion thread's round: about a period of a small JACK buffer.
constexpr std::chrono::milliseconds kCompletionRound{4};
// How long Reset waits for the callback to hand back its buffers before it takes them itself.
constexpr std::chrono::milliseconds kResetWait{2000};
// Tested before a message is added, so the kept text can pass the limit by one message and then
// grows no further until it is taken.
constexpr std::size_t kMaxKeptMessages = 4096;
constexpr char kProbeClientName[] = "tactivo-probe";

// JACK's error and info channels, kept instead of printed.
std::mutex g_messagesMutex;
// Messages joined by "; " until TakeJackMessages empties it. Guarded by g_messagesMutex, because
// JACK may report from threads of its own.
std::string g_messages;

void KeepJackMessage(const char* text) {
    std::lock_guard lock(g_messagesMutex);
    if (g_messages.size() > kMaxKeptMessages) return;
    if (!g_messages.empty()) g_messages += "; ";
    g_messages += text;
}

void IgnoreJackInfo(const char*) {}

// JACK's message functions are set for the whole process, not for a client, so once is enough. It
// has to run before jack_client_open, or a failed open would print its words.
void CatchJackMessages() {
    static std::once_flag once;
    std::call_once(once, [] {
        jack_set_error_function(KeepJackMessage);
        jack_set_info_function(IgnoreJackInfo);
    });
}

OneRunChoice<std::string> g_clientName;
OneRunChoice<std::string> g_connections;
OneRunChoice<bool> g_master;
OneRunChoice<bool> g_transport;

std::string ClientName() {
    const std::string name = ChosenOrStored(g_clientName, kJackClientNameSetting);
    return name.empty() ? "tactivo" : name;
}

std::optional<std::vector<std::string>> Connections() {
    return ParseJackConnections(ChosenOrStored(g_connections, kJackConnectSetting));
}

// Owns the client from construction on and closes it in the destructor. Three threads meet here:
// the caller's, JACK's process thread and the completion thread; what they share is atomic, goes
// through the feed's rings or is guarded by a mutex. The done event is held by reference and must
// outlive the stream.
class JackWaveOutStream : public WaveOutStream {
public:
    JackWaveOutStream(jack_client_t* client, const WaveFormat& format, LEvent& doneEvent,
                      std::shared_ptr<const WaveVolume> volume)
        : client_(client),
          channels_(format.channels),
          rate_(static_cast<std::int32_t>(format.sampleRate)),
          doneEvent_(doneEvent),
          volume_(std::move(volume)),
          feed_(channels_) {}

    // The order matters: Reset gets the buffers back while the callback still runs to answer it,
    // then the completion thread ends, and only then is the client taken down. The members the
    // callback uses are destroyed after the client is closed.
    ~JackWaveOutStream() override {
        Reset();
        {
            std::lock_guard lock(threadMutex_);
            stop_ = true;
        }
        wake_.notify_all();
        // Not joinable when Start failed before it made the thread.
        if (completer_.joinable()) completer_.join();
        if (timebase_ && !gone_.load()) timebase_->Release(client_);
        // Skipped once the server has gone, for there is nothing left to deactivate; the client's
        // own memory still has to be freed by the close.
        if (!gone_.load()) jack_deactivate(client_);
        jack_client_close(client_);
    }

    // Registers the ports, starts the callback and connects; false (with JACK's words in
    // messages) when the server refuses.
    bool Start(std::string& messages) {
        for (unsigned c = 0; c < channels_; ++c) {
            const std::string name = "out_" + std::to_string(c + 1);
            ports_[c] = jack_port_register(client_, name.c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
            if (ports_[c] == nullptr) {
                messages = "cannot register the port " + name;
                return false;
            }
        }
        // Made before the activation, as follow_ is: the process callback reads both pointers
        // without a lock, so they must not change once it runs.
        if (JackMidiWanted()) {
            midi_ = JackMidiOut::Register(client_, rate_);
            if (!midi_) {
                messages = std::string("cannot register the port ") + kMidiPortName;
                return false;
            }
        }
        // A master's track follows the transport: what plays is what it publishes.
        if (JackTransportChosen() || JackMasterChosen()) follow_ = std::make_unique<JackTransportFollow>(feed_, rate_);
        // The callbacks are set while the client is still inactive, since JACK takes no new
        // process callback from an active one.
        jack_set_process_callback(client_, &JackWaveOutStream::Process, this);
        jack_set_latency_callback(client_, &JackWaveOutStream::OnLatency, this);
        jack_on_info_shutdown(client_, &JackWaveOutStream::OnShutdown, this);
        completer_ = std::thread([this] { CompleteLoop(); });
        // Read before the activation, so that no frame can be heard before the time that
        // OutputLatencyMs counts from.
        openedUs_ = jack_get_time();
        if (jack_activate(client_) != 0) {
            messages = "the server does not start the client";
            return false;
        }
        // JACK connects only the ports of an active client. The latency is read after that,
        // because it depends on what the ports are connected to. A connection that fails leaves a
        // message and does not fail the start.
        Connect();
        if (midi_) {
            for (const std::string& port : midi_->Connect()) KeepJackMessage(("cannot connect to " + port).c_str());
        }
        ReadLatency();
        return true;
    }

    WaveOutResult Write(WaveHeader& header) override {
        if ((header.flags.load() & kHeaderPrepared) == 0) return kWaveUnprepared;
        // With the server gone no callback would ever play the buffer, so it is refused here. A
        // full queue gives the same result.
        if (gone_.load(std::memory_order_acquire)) return kWaveError;
        return feed_.Queue(header) ? kWaveOk : kWaveError;
    }

    // Returns when the queued buffers are back with the caller. The request is answered at the
    // start of a period, so the wait is usually about one period; kResetWait bounds it when no
    // callback comes.
    WaveOutResult Reset() override {
        // Read before the request, because the period that handles the reset sends the Stop, and
        // the writer then no longer counts as started.
        const bool midiStarted = midi_ && midi_->Writer().Started();
        if (midi_) midi_->Marks().Reset();
        const std::uint32_t request = feed_.RequestReset();
        const auto until = std::chrono::steady_clock::now() + kResetWait;
        while (!gone_.load(std::memory_order_acquire) && !feed_.ResetHandled(request) &&
               std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // No callback runs any more (the server went): the buffers are ours to return.
        if (!feed_.ResetHandled(request)) {
            feed_.TakeBackAll();
        } else if (midiStarted) {
            AwaitStopSent();
        }
        // Done here as well as in the completion thread, so the caller need not wait for that
        // thread's next round before its headers are marked done.
        feed_.ReturnPlayed();
        doneEvent_.Set();
        return kWaveOk;
    }

    std::int32_t OutputLatencyMs() const override {
        if (follow_) {
            // When the first frame of the source's bars is heard, had the transport rolled on
            // since: it moves with every relocation and every resume.
            if (!originKnown_.load(std::memory_order_acquire)) return 0;
            const auto sinceOpenUs = originUs_.load(std::memory_order_acquire) - static_cast<std::int64_t>(openedUs_);
            // Rounds to the nearest millisecond on both sides of zero, as integer division cuts
            // toward zero: 1600 us gives 2100 / 1000 = 2, and -1600 us gives -2100 / 1000 = -2.
            return static_cast<std::int32_t>(sinceOpenUs >= 0 ? (sinceOpenUs + 500) / 1000 : (sinceOpenUs - 500) / 1000);
        }
        const std::uint64_t heard = firstHeardUs_.load(std::memory_order_acquire);
        // Zero means that nothing has been heard yet.
        if (heard == 0 || heard < openedUs_) return 0;
        return static_cast<std::int32_t>((heard - openedUs_ + 500) / 1000);
    }

    std::uint64_t UnderrunCount() const override { return feed_.Underruns(); }

    // The map is built only once the client is to be master and the server is there.
    bool PublishBeatMap(const std::function<std::shared_ptr<const BeatMap>()>& makeMap) override {
        if (!JackMasterChosen() || gone_.load(std::memory_order_acquire)) return false;
        std::shared_ptr<const BeatMap> map = makeMap();
        if (!map) return false;
        // Stored before Take, which gives JACK a pointer to the map that timebase_ keeps alive.
        // When JACK refuses, timebase_ is emptied again, so that Fill does not take the bars it
        // reads for our own.
        timebase_.emplace(std::move(map));
        if (timebase_->Take(client_)) return true;
        KeepJackMessage("the server does not make the client the timebase master");
        timebase_.reset();
        return false;
    }
    TrackMarkRing* TrackMarks() override { return midi_ ? &midi_->Marks() : nullptr; }
    // Only remembers the event; the completion thread sets it when the follower's count of moves
    // has changed. The event must stay alive as long as the stream can set it.
    bool FollowTransport(LEvent& moved) override {
        if (!follow_) return false;
        moved_.store(&moved, std::memory_order_release);
        return true;
    }
    bool TakeRelocation(TransportRelocation& relocation) override {
        return follow_ && follow_->TakeRelocation(relocation);
    }
    void TrackRelaid(std::uint32_t relocation, std::int64_t layoutFrame) override {
        if (follow_) follow_->TrackRelaid(relocation, layoutFrame);
    }
    // Without a follower nothing holds the track back, so it counts as playing.
    bool TransportPlays() const override { return !follow_ || follow_->Plays(); }
    std::uint32_t TransportMoves() const override { return follow_ ? follow_->Moves() : 0; }

    std::string FailureMessage() const override {
        // The acquire pairs with the release in OnShutdown: once gone_ reads true, the reason's
        // text is complete.
        if (!gone_.load(std::memory_order_acquire)) return {};
        std::string text = kJackGoneMessage;
        if (reason_[0] != '\0') text += " (" + std::string(reason_.data()) + ")";
        return text;
    }

private:
    static int Process(jack_nframes_t frames, void* arg) {
        static_cast<JackWaveOutStream*>(arg)->Fill(frames);
        return 0;
    }

    // One period on JACK's process thread: it must not lock, allocate or wait. The audio is filled
    // first, directly or through the follower, and the MIDI is then written from what the feed
    // says it played.
    void Fill(jack_nframes_t frames) {
        std::array<float*, kMaxJackChannels> out{};
        for (unsigned c = 0; c < channels_; ++c) {
            out[c] = static_cast<float*>(jack_port_get_buffer(ports_[c], frames));
        }
        // Kept to tell after the fill whether a reset came in during this period, since TakeReset
        // sets the played count back to 0.
        const std::int64_t playedBefore = feed_.PlayedFrames();
        const std::uint32_t resetsBefore = feed_.ResetsHandled();
        feed_.BeginPeriod();
        std::uint32_t heardFrom = 0;  // the period's first frame that the track's frames fill
        bool standing = false;        // the transport followed stands
        if (follow_) {
            jack_position_t position{};
            const jack_transport_state_t state = jack_transport_query(client_, &position);
            TransportNow now = TransportNowOf(state, position);
            standing = !now.rolling;
            // Our own bars, as the master publishes them, are no outside master's to follow.
            if (timebase_) now.at.beat.reset();
            // The follower returns a layout frame only when the track is heard from a new place,
            // so the origin is worked out anew at those moments and stands in between.
            if (const std::optional<std::int64_t> layout =
                    follow_->Period(out.data(), frames, volume_->load(std::memory_order_relaxed), now)) {
                NoteOrigin(*layout);
            }
            heardFrom = follow_->LastHeardOffset();
        } else {
            const std::int32_t first = feed_.Fill(out.data(), frames, volume_->load(std::memory_order_relaxed));
            // A reset makes the feed report a first frame again, but the time noted first is kept
            // for the stream's whole life.
            if (first >= 0 && firstHeardUs_.load(std::memory_order_relaxed) == 0) {
                NoteFirstFrame(static_cast<jack_nframes_t>(first));
            }
        }
        if (midi_) {
            // Frames a follower passed over unheard count as played; their marks are dropped.
            const bool reset = feed_.ResetsHandled() != resetsBefore || feed_.PlayedFrames() < playedBefore;
            const std::int64_t to = feed_.PlayedFrames();
            // LastFilled leaves out skipped frames, so the span covers just what was heard. With
            // 1024 frames played and 200 filled in a period of 256, it is [824, 1024).
            midi_->Process(frames, PlayedSpan{to - feed_.LastFilled(), to, reset, heardFrom, standing});
            midiPeriods_.fetch_add(1, std::memory_order_release);
        }
    }

    // The Stop went out in the period that handled the reset; once the next has run too, it
    // has reached the ports downstream, and the client may go.
    void AwaitStopSent() {
        // ResetHandled turns true in the middle of a callback, while the count goes up at its end.
        // The first step up may therefore belong to the period that sent the Stop, and only the
        // second proves that another has run.
        const std::uint64_t from = midiPeriods_.load(std::memory_order_acquire);
        const auto until = std::chrono::steady_clock::now() + kResetWait;
        while (!gone_.load(std::memory_order_acquire) && midiPeriods_.load(std::memory_order_acquire) < from + 2 &&
               std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // When the frame at `offset` of this period is heard: the period's start plus the offset
    // and the latency of the ports it goes through.
    void NoteFirstFrame(jack_nframes_t offset) {
        jack_nframes_t currentFrames = 0;
        jack_time_t currentUs = 0;
        jack_time_t nextUs = 0;
        float periodUs = 0;
        if (jack_get_cycle_times(client_, &currentFrames, &currentUs, &nextUs, &periodUs) != 0) return;
        const std::uint64_t frames = offset + latencyFrames_.load(std::memory_order_relaxed);
        // With an offset of 100 and a latency of 412 frames at 48000 Hz, 512 frames give 10666 us
        // after the period's start.
        firstHeardUs_.store(currentUs + frames * 1000000u / static_cast<std::uint64_t>(rate_),
                            std::memory_order_release);
    }

    // When frame 0 of the source's bars would be heard: the period's start, plus the latency of
    // the ports, less the layout frame the period starts at.
    void NoteOrigin(std::int64_t layoutFrame) {
        jack_nframes_t currentFrames = 0;
        jack_time_t currentUs = 0;
        jack_time_t nextUs = 0;
        float periodUs = 0;
        if (jack_get_cycle_times(client_, &currentFrames, &currentUs, &nextUs, &periodUs) != 0) return;
        // Signed, because the layout frame is often the larger. With a latency of 256 and layout
        // frame 48256 at 48000 Hz, the result is -48000 frames, an origin one second before the
        // period's start.
        const std::int64_t frames = std::int64_t{latencyFrames_.load(std::memory_order_relaxed)} - layoutFrame;
        originUs_.store(static_cast<std::int64_t>(currentUs) + frames * 1000000 / rate_, std::memory_order_release);
        originKnown_.store(true, std::memory_order_release);
    }

    static void OnLatency(jack_latency_callback_mode_t mode, void* arg) {
        // Only the playback side matters, the way from these output ports to the ear. JACK's
        // capture round is left alone.
        if (mode == JackPlaybackLatency) static_cast<JackWaveOutStream*>(arg)->ReadLatency();
    }

    // Takes the longest path of all the channels, so the time reported is that of the channel
    // heard last. Runs from Start and again whenever JACK works its latencies out anew.
    void ReadLatency() {
        jack_nframes_t most = 0;
        for (unsigned c = 0; c < channels_; ++c) {
            jack_latency_range_t range{};
            jack_port_get_latency_range(ports_[c], JackPlaybackLatency, &range);
            most = std::max(most, range.max);
        }
        latencyFrames_.store(most, std::memory_order_relaxed);
    }

    // Called as from a signal handler: copies the reason into memory kept for it, and flags.
    static void OnShutdown(jack_status_t, const char* reason, void* arg) {
        auto* self = static_cast<JackWaveOutStream*>(arg);
        std::size_t i = 0;
        // Stops one short of the array's end to leave room for the closing zero, so at most 255
        // characters are kept. A null reason leaves an empty text.
        for (; reason != nullptr && reason[i] != '\0' && i + 1 < self->reason_.size(); ++i) {
            self->reason_[i] = reason[i];
        }
        self->reason_[i] = '\0';
        // Last, with release, so that a thread that sees the flag also sees the reason. It is
        // never cleared: a stream whose server has gone stays dead.
        self->gone_.store(true, std::memory_order_release);
    }

    void Connect() {
        const std::optional<std::vector<std::string>> wanted = Connections();
        std::vector<std::string> targets;
        // A list, even an empty one, replaces the default: "none" arrives here as an empty list
        // and connects nothing. Without a list the physical playback ports are used.
        if (wanted) {
            targets = *wanted;
        } else if (const char** physical = jack_get_ports(client_, nullptr, JACK_DEFAULT_AUDIO_TYPE,
                                                          JackPortIsPhysical | JackPortIsInput)) {
            for (const char** p = physical; *p != nullptr; ++p) targets.emplace_back(*p);
            // Frees JACK's array only after the names have been copied into targets.
            jack_free(physical);
            // One port a channel; a mono output reaches both sides of a stereo pair.
            targets.resize(std::min<std::size_t>(targets.size(), std::max<std::size_t>(channels_, 2)));
        }
        for (std::size_t i = 0; i < targets.size(); ++i) {
            // Port i to target i; a single port goes to every target.
            const unsigned c = channels_ == 1 ? 0 : static_cast<unsigned>(i);
            // Targets beyond the last channel are left out: a stereo stream given three names
            // connects the first two. A mono stream never gets here with c above 0.
            if (c >= channels_) break;
            if (jack_connect(client_, jack_port_name(ports_[c]), targets[i].c_str()) != 0) {
                KeepJackMessage(("cannot connect to " + targets[i]).c_str());
            }
        }
    }

    // Does what the callback may not: marks headers done and sets events. The mutex is let go
    // during the work, so the destructor can set stop_ at any time; a wake-up that comes early
    // only makes a round short.
    void CompleteLoop() {
        std::unique_lock lock(threadMutex_);
        while (!stop_) {
            wake_.wait_for(lock, kCompletionRound);
            if (stop_) break;
            lock.unlock();
            bool any = feed_.ReturnPlayed();
            // The callback cannot set an event; this round passes its news on.
            if (follow_ && follow_->Moves() != movesPassed_) {
                // Noted before the event is set, so a move that comes in after this is seen as a
                // new one in the next round.
                movesPassed_ = follow_->Moves();
                if (LEvent* moved = moved_.load(std::memory_order_acquire)) moved->Set();
            }
            // Happens once in the stream's life. Headers still queued when the server went would
            // otherwise never come back to the caller.
            if (gone_.load(std::memory_order_acquire) && !takenBack_) {
                // A round later the callback has long stopped: return what it still held.
                std::this_thread::sleep_for(kCompletionRound);
                feed_.TakeBackAll();
                feed_.ReturnPlayed();
                takenBack_ = true;
                any = true;
            }
            if (any) doneEvent_.Set();
            lock.lock();
        }
    }

    jack_client_t* client_;
    const unsigned channels_;
    const std::int32_t rate_;
    LEvent& doneEvent_;
    std::shared_ptr<const WaveVolume> volume_;
    std::array<jack_port_t*, kMaxJackChannels> ports_{};
    std::unique_ptr<JackMidiOut> midi_;  // with MIDI out on
    std::atomic<std::uint64_t> midiPeriods_{0};

    JackPortFeed feed_;
    // While following the transport: made before the callback starts, gone after it stopped.
    std::unique_ptr<JackTransportFollow> follow_;
    std::atomic<LEvent*> moved_{nullptr};
    std::uint32_t movesPassed_ = 0;  // the completion thread's
    // Holds a time only once originKnown_ is true. Signed, as the origin may lie before the stream
    // was opened.
    std::atomic<std::int64_t> originUs_{0};
    std::atomic<bool> originKnown_{false};
    bool takenBack_ = false;  // the completion thread's
    std::atomic<bool> gone_{false};
    std::array<char, 256> reason_{};
    // Written by Start and the latency callback, read by the process callback; a change affects
    // only the times noted after it.
    std::atomic<jack_nframes_t> latencyFrames_{0};
    std::uint64_t openedUs_ = 0;
    std::atomic<std::uint64_t> firstHeardUs_{0};

    // Set once, right after the open, before JACK calls its callback; released before the
    // client deactivates.
    std::optional<JackTimebase> timebase_;

    std::mutex threadMutex_;
    std::condition_variable wake_;
    // Guarded by threadMutex_.
    bool stop_ = false;
    std::thread completer_;
};

}  // namespace

// For one pushing and one popping thread at a time. head_ and tail_ count all pops and pushes and
// only the slot index is taken modulo kSize, so equal counts mean empty and a difference of kSize
// means full. False when full; the header is then not stored.
bool HeaderRing::Push(WaveHeader* header) {
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail - head_.load(std::memory_order_acquire) == kSize) return false;
    items_[tail % kSize] = header;
    // The release comes after the slot is written, so a Pop that sees the new tail also sees the
    // header.
    tail_.store(tail + 1, std::memory_order_release);
    return true;
}

WaveHeader* HeaderRing::Pop() {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    if (head == tail_.load(std::memory_order_acquire)) return nullptr;
    WaveHeader* header = items_[head % kSize];
    // Only now may Push use the slot again, so the header has to be read out first.
    head_.store(head + 1, std::memory_order_release);
    return header;
}

// Walks up to `frames` frames through the queued buffers and calls run for each stretch that lies
// in one buffer. For 256 frames with 200 left in the current buffer, run gets 200 at 0, then 56 at
// 200 from the next one. Returns fewer when the queue runs dry. current_ and offset_ carry a
// half-played buffer into the next call.
template <class Run>
std::uint32_t JackPortFeed::Take(std::uint32_t frames, std::int32_t& first, Run run) {
    std::uint32_t done = 0;
    while (done < frames) {
        if (current_ == nullptr) {
            current_ = queue_.Pop();
            offset_ = 0;
            if (current_ == nullptr) break;
            // Set only by the first buffer after the start or a reset: the frame of this call at
            // which sound begins. Otherwise the caller's value stays.
            if (!primed_) first = static_cast<std::int32_t>(done);
            primed_ = true;
        }
        // Two bytes a sample: 2048 bytes of stereo are 512 frames. Bytes beyond the last whole
        // frame are not played.
        const std::uint32_t length = current_->bufferLength / (2u * channels_);
        const std::uint32_t n = std::min<std::uint32_t>(frames - done, length - offset_);
        run(done, *current_, offset_, n);
        offset_ += n;
        done += n;
        playedFrames_ += n;
        // Also true at once for a buffer without a whole frame, which is handed back with nothing
        // played.
        if (offset_ == length) {
            played_.Push(current_);
            current_ = nullptr;
        }
    }
    return done;
}

bool JackPortFeed::Queue(WaveHeader& header) {
    // Marked before the push: from then on the other threads may play and finish the header, and a
    // mark set later could fall on one already done. A full queue takes the mark back.
    MarkHeaderQueued(header);
    if (queue_.Push(&header)) return true;
    header.flags.fetch_and(~kHeaderInQueue);
    return false;
}

// Returns the frame where the first buffer after a start or reset begins, or -1 when none began in
// this call.
std::int32_t JackPortFeed::Fill(float* const* ports, std::uint32_t frames, std::uint32_t volume) {
    if (silenced_.load(std::memory_order_acquire)) {
        // The buffers were taken back: nothing here is Fill's any more.
        for (unsigned c = 0; c < channels_; ++c) std::fill(ports[c], ports[c] + frames, 0.0f);
        return -1;
    }
    TakeReset();
    // 16-bit samples to JACK's -1..1, through the stream's volume (16 bits a side).
    constexpr float kScale = 1.0f / (65535.0f * 32768.0f);
    // The left volume is in the low half, the right in the high half. At 0xFFFF the gain is 1 /
    // 32768, so a sample of 16384 becomes 0.5. Mono takes the left side, and channels past the
    // second take the mean.
    const float left = static_cast<float>(volume & 0xFFFF) * kScale;
    const float right = static_cast<float>(volume >> 16) * kScale;
    const float others = (left + right) / 2;
    std::int32_t first = -1;
    const std::uint32_t done = Take(frames, first, [&](std::uint32_t at, const WaveHeader& header,
                                                       std::uint32_t offset, std::uint32_t n) {
        const auto* samples = reinterpret_cast<const std::int16_t*>(header.data);
        for (unsigned c = 0; c < channels_; ++c) {
            const float gain = c == 0 ? left : c == 1 ? right : others;
            const std::int16_t* from = samples + static_cast<std::size_t>(offset) * channels_ + c;
            float* to = ports[c] + at;
            for (std::uint32_t i = 0; i < n; ++i) to[i] = static_cast<float>(from[i * channels_]) * gain;
        }
    });
    lastFilled_ = done;
    if (done < frames) {
        for (unsigned c = 0; c < channels_; ++c) std::fill(ports[c] + done, ports[c] + frames, 0.0f);
        // Silence before the first buffer, or between a reset and the next one, is no underrun.
        if (primed_) underruns_.fetch_add(1, std::memory_order_relaxed);
    }
    return first;
}

// Runs on the process thread, the one that may pop queue_ and touch current_. It answers the
// newest request number, so several requests made between two periods are settled together.
bool JackPortFeed::TakeReset() {
    const std::uint32_t request = resetRequest_.load(std::memory_order_acquire);
    if (request == handledRequest_) return false;
    // The half-played buffer goes first, which keeps the headers in the order they were queued.
    if (current_ != nullptr) played_.Push(current_);
    current_ = nullptr;
    while (WaveHeader* header = queue_.Pop()) played_.Push(header);
    primed_ = false;
    playedFrames_ = 0;
    handledRequest_ = request;
    // Stored last, with release: whoever sees the request handled finds all the headers in played_
    // already.
    resetHandled_.store(request, std::memory_order_release);
    return true;
}

// Consumes frames without sound and returns how many there were. When the queue runs dry that is
// fewer than asked, and the follower tries for the rest in the next period. LastFilled is left as
// it is.
std::uint32_t JackPortFeed::Skip(std::uint32_t frames) {
    if (silenced_.load(std::memory_order_acquire)) return 0;
    TakeReset();
    std::int32_t first = -1;
    return Take(frames, first, [](std::uint32_t, const WaveHeader&, std::uint32_t, std::uint32_t) {});
}

// Consumes nothing and counts no underrun, so a held track stays where it is.
void JackPortFeed::Silence(float* const* ports, std::uint32_t frames) const {
    for (unsigned c = 0; c < channels_; ++c) std::fill(ports[c], ports[c] + frames, 0.0f);
}

bool JackPortFeed::ReturnPlayed() {
    // The ring allows one popping thread at a time, but both the completion thread and the caller
    // of Reset come here.
    std::lock_guard lock(returnMutex_);
    bool any = false;
    while (WaveHeader* header = played_.Pop()) {
        MarkHeaderDone(*header);
        any = true;
    }
    return any;
}

std::uint32_t JackPortFeed::RequestReset() {
    // fetch_add gives the old count, hence the + 1: a counter at 4 makes this request 5, the
    // number TakeReset will report.
    return resetRequest_.fetch_add(1, std::memory_order_acq_rel) + 1;
}

bool JackPortFeed::ResetHandled(std::uint32_t request) const {
    return resetHandled_.load(std::memory_order_acquire) == request;
}

void JackPortFeed::TakeBackAll() {
    // Set before the buffers are touched, so a Fill or Skip that starts later leaves them alone.
    // It stays set, and the feed gives silence from then on.
    silenced_.store(true, std::memory_order_release);
    std::lock_guard lock(returnMutex_);
    while (WaveHeader* header = queue_.Pop()) MarkHeaderDone(*header);
    if (current_ != nullptr) MarkHeaderDone(*current_);
    current_ = nullptr;
}

// Nothing for a text without any name, such as " , "; an empty list for "none" in any case;
// otherwise the names in order, with blanks around them cut. "none" counts only when it stands
// alone: in "none,a:b" it is taken as a port name.
std::optional<std::vector<std::string>> ParseJackConnections(const std::string& text) {
    std::vector<std::string> ports;
    std::size_t start = 0;
    // The <= lets an empty piece at the end be read and dropped: for "a," the second round starts
    // at 2, the text's size, and the next start of 3 ends the loop.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        std::string port = text.substr(start, comma - start);
        const auto first = port.find_first_not_of(" \t");
        const auto last = port.find_last_not_of(" \t");
        port = first == std::string::npos ? std::string() : port.substr(first, last - first + 1);
        if (!port.empty()) ports.push_back(std::move(port));
        start = comma + 1;
    }
    if (ports.empty()) return std::nullopt;
    if (ports.size() == 1 && EqualsIgnoringAsciiCase(ports[0], std::string_view("none"))) {
        return std::vector<std::string>{};
    }
    return ports;
}

void OverrideJackOptions(std::optional<std::string> clientName, std::optional<std::string> connections) {
    g_clientName.Set(std::move(clientName));
    g_connections.Set(std::move(connections));
}

void OverrideJackMaster(std::optional<bool> master) { g_master.Set(master); }

bool JackMasterChosen() { return ChosenOrStored(g_master, kJackMasterSetting); }

void OverrideJackTransport(std::optional<bool> follow) { g_transport.Set(follow); }

bool JackTransportChosen() { return ChosenOrStored(g_transport, kJackTransportSetting); }

JackServerInfo ProbeJackServer() {
    CatchJackMessages();
    jack_status_t status{};
    // JackNoStartServer keeps the probe from launching a server just by asking whether one runs.
    jack_client_t* client = jack_client_open(kProbeClientName, JackNoStartServer, &status);
    TakeJackMessages();  // a server that is not running is no news
    if (client == nullptr) return {};
    JackServerInfo info;
    info.running = true;
    info.sampleRate = static_cast<std::int32_t>(jack_get_sample_rate(client));
    info.periodFrames = jack_get_buffer_size(client);
    jack_client_close(client);
    return info;
}

WaveOutResult OpenJackWaveOut(const WaveFormat& format, LEvent& doneEvent,
                              std::shared_ptr<const WaveVolume> volume,
                              std::unique_ptr<WaveOutStream>& stream) {
    if (!IsPlayable16BitFormat(format) || format.channels > kMaxJackChannels) return kWaveBadFormat;
    CatchJackMessages();
    jack_status_t status{};
    jack_client_t* client = jack_client_open(ClientName().c_str(), JackNoStartServer, &status);
    if (client == nullptr) return kWaveBadDevice;
    // The samples are passed on at their own rate, so the server has to run at the same one. No
    // stream owns the client yet, which is why it is closed by hand here.
    if (jack_get_sample_rate(client) != format.sampleRate) {
        jack_client_close(client);
        return kWaveBadFormat;
    }
    auto opened = std::make_unique<JackWaveOutStream>(client, format, doneEvent, std::move(volume));
    std::string messages;
    if (!opened->Start(messages)) {
        KeepJackMessage(messages.c_str());
        // Leaving here destroys the stream, whose destructor closes the client; the caller's
        // pointer is untouched.
        return kWaveError;
    }
    stream = std::move(opened);
    return kWaveOk;
}

std::string TakeJackMessages() {
    std::lock_guard lock(g_messagesMutex);
    std::string taken;
    taken.swap(g_messages);
    return taken;
}

}  // namespace tactivo

#include "audio/silent_wave_out.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "base/thread_priority.h"

namespace tactivo {

namespace {

using SteadyClock = std::chrono::steady_clock;  // CLOCK_MONOTONIC

// Completions come in rounds no more often than this, as from a device with that period: with
// the player's 100 ms buffers two at a time, which halves the wake-ups of the threads waiting
// for them. The player keeps seconds queued, so nothing waits on a round.
constexpr std::chrono::milliseconds kCompletionPeriod{200};

class SilentWaveOutStream : public WaveOutStream {
public:
    SilentWaveOutStream(const WaveFormat& format, LEvent& doneEvent)
        : bytesPerSecond_(static_cast<double>(format.sampleRate) * format.blockAlign),
          doneEvent_(doneEvent),
          playedUntil_(SteadyClock::now()),
          thread_([this] { Play(); }) {}

    ~SilentWaveOutStream() override {
        Reset();
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    WaveOutResult Write(WaveHeader& header) override {
        if ((header.flags.load() & kHeaderPrepared) == 0) return kWaveUnprepared;
        bool wasEmpty = false;
        {
            std::lock_guard lock(mutex_);
            wasEmpty = queue_.empty();
            const auto duration = std::chrono::duration_cast<SteadyClock::duration>(
                std::chrono::duration<double>(header.bufferLength / bytesPerSecond_));
            // A queue that ran dry starts again from now, as a real device would.
            playedUntil_ = std::max(playedUntil_, SteadyClock::now()) + duration;
            MarkHeaderQueued(header);
            queue_.push_back({&header, playedUntil_});
        }
        // Behind other buffers it changes nothing the pacing thread waits for.
        if (wasEmpty) wake_.notify_all();
        return kWaveOk;
    }

    WaveOutResult Reset() override {
        {
            std::lock_guard lock(mutex_);
            for (const Queued& queued : queue_) MarkHeaderDone(*queued.header);
            queue_.clear();
            playedUntil_ = SteadyClock::now();
        }
        wake_.notify_all();
        doneEvent_.Set();
        return kWaveOk;
    }

private:
    struct Queued {
        WaveHeader* header;
        SteadyClock::time_point due;  // when its last frame has played
    };

    void Play() {
        // Ahead of ordinary threads, as a device's own clock is. The done handler it wakes runs
        // at most at the same priority, so it no longer preempts this thread on its way back
        // to sleep, which cost a second switch for every buffer.
        ApplyPriority(pthread_self(), static_cast<pid_t>(::gettid()), ThreadPriority::kTimeCritical);
        std::unique_lock lock(mutex_);
        SteadyClock::time_point nextRound{};  // the earliest the next completions may come
        while (!stop_) {
            if (queue_.empty()) {
                wake_.wait(lock);
                continue;
            }
            const SteadyClock::time_point at = std::max(queue_.front().due, nextRound);
            const SteadyClock::time_point now = SteadyClock::now();
            if (now < at) {
                wake_.wait_until(lock, at);
                continue;  // a reset may have emptied the queue meanwhile
            }
            // Whatever has played by now completes in one round.
            while (!queue_.empty() && queue_.front().due <= now) {
                MarkHeaderDone(*queue_.front().header);
                queue_.pop_front();
            }
            nextRound = now + kCompletionPeriod;
            lock.unlock();
            doneEvent_.Set();
            lock.lock();
        }
    }

    const double bytesPerSecond_;
    LEvent& doneEvent_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Queued> queue_;
    SteadyClock::time_point playedUntil_;
    bool stop_ = false;
    std::thread thread_;  // last: starts once everything above is ready
};

}  // namespace

WaveOutResult OpenSilentWaveOut(const WaveFormat& format, LEvent& doneEvent,
                                std::unique_ptr<WaveOutStream>& stream) {
    if (!IsPlayable16BitFormat(format)) return kWaveBadFormat;
    stream = std::make_unique<SilentWaveOutStream>(format, doneEvent);
    return kWaveOk;
}

std::string SilentOutputLayer::DeviceName(std::int32_t device) {
    return device == 0 ? kSilentOutputName : std::string();
}

WaveOutResult SilentOutputLayer::Open(std::int32_t device, const WaveFormat& format, LEvent& doneEvent,
                                      WaveOpenMode, std::unique_ptr<WaveOutStream>& stream) {
    if (device != 0) return kWaveBadDevice;
    return OpenSilentWaveOut(format, doneEvent, stream);
}

WaveOutResult SilentOutputLayer::SetVolume(std::int32_t device, std::uint32_t volume) {
    if (device != 0) return kWaveBadDevice;
    volume_.store(volume);
    return kWaveOk;
}

WaveOutResult SilentOutputLayer::GetVolume(std::int32_t device, std::uint32_t& volume) {
    if (device != 0) return kWaveBadDevice;
    volume = volume_.load();
    return kWaveOk;
}

}  // namespace tactivo

#include "audio/alsa_wave_out.h"

#include <alsa/asoundlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "base/thread_priority.h"
#include "base/unique_fd.h"

namespace tactivo {

namespace {

// ALSA's own buffer: short enough that a reset is heard at once, long enough to ride out
// a busy moment of the writer. The period is how often the writer wakes to top it up: half
// of it still leaves a period in hand, and wakes the writer and a sound server's client
// thread a third less often than a quarter did.
constexpr unsigned kAlsaBufferUs = 200000;
constexpr unsigned kAlsaPeriodUs = 100000;

// ALSA prints its failures on stderr; the layer reports them through its results instead.
void QuietAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsaOnce() {
    static const bool silenced = [] {
        snd_lib_error_set_handler(&QuietAlsaErrors);
        return true;
    }();
    (void)silenced;
}

std::string OneLine(const char* description) {
    std::string line;
    for (const char* c = description; *c != '\0'; ++c) {
        if (*c == '\n') {
            line += ", ";
        } else {
            line += *c;
        }
    }
    return line;
}

struct PcmParameters {
    snd_pcm_uframes_t periodFrames = 0;
    snd_pcm_uframes_t bufferFrames = 0;
};

WaveOutResult Configure(snd_pcm_t* pcm, const WaveFormat& format, WaveOpenMode mode,
                        PcmParameters& out) {
    snd_pcm_hw_params_t* hw = nullptr;
    snd_pcm_hw_params_alloca(&hw);
    const bool convert = mode == WaveOpenMode::kAllowConversion;
    if (snd_pcm_hw_params_any(pcm, hw) < 0 ||
        snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED) < 0 ||
        snd_pcm_hw_params_set_format(pcm, hw, SND_PCM_FORMAT_S16_LE) < 0 ||
        snd_pcm_hw_params_set_channels(pcm, hw, format.channels) < 0 ||
        snd_pcm_hw_params_set_rate_resample(pcm, hw, convert ? 1 : 0) < 0 ||
        snd_pcm_hw_params_set_rate(pcm, hw, format.sampleRate, 0) < 0) {
        return kWaveBadFormat;
    }
    unsigned bufferUs = kAlsaBufferUs;
    unsigned periodUs = kAlsaPeriodUs;
    int dir = 0;
    snd_pcm_hw_params_set_buffer_time_near(pcm, hw, &bufferUs, &dir);
    snd_pcm_hw_params_set_period_time_near(pcm, hw, &periodUs, &dir);
    if (snd_pcm_hw_params(pcm, hw) < 0) return kWaveBadFormat;
    snd_pcm_hw_params_get_period_size(hw, &out.periodFrames, &dir);
    snd_pcm_hw_params_get_buffer_size(hw, &out.bufferFrames);
    if (out.periodFrames == 0) out.periodFrames = 1024;

    snd_pcm_sw_params_t* sw = nullptr;
    snd_pcm_sw_params_alloca(&sw);
    // Start after one period, so a sound shorter than ALSA's buffer still plays.
    if (snd_pcm_sw_params_current(pcm, sw) < 0 ||
        snd_pcm_sw_params_set_start_threshold(pcm, sw, out.periodFrames) < 0 ||
        snd_pcm_sw_params_set_avail_min(pcm, sw, out.periodFrames) < 0 ||
        snd_pcm_sw_params(pcm, sw) < 0) {
        return kWaveError;
    }
    return snd_pcm_prepare(pcm) < 0 ? kWaveError : kWaveOk;
}

// Lifecycle: opened and configured by OpenAlsaWaveOut, then its writer thread alone touches
// the PCM until the destructor stops it. Write and Reset only change the queue and wake it.
class AlsaWaveOutStream : public WaveOutStream {
public:
    AlsaWaveOutStream(snd_pcm_t* pcm, const WaveFormat& format, const PcmParameters& parameters,
                      LEvent& doneEvent, std::shared_ptr<const WaveVolume> volume, UniqueFd wakeFd)
        : pcm_(pcm),
          channels_(format.channels),
          rate_(format.sampleRate),
          periodFrames_(parameters.periodFrames),
          bufferFrames_(parameters.bufferFrames),
          doneEvent_(doneEvent),
          volume_(std::move(volume)),
          wakeFd_(std::move(wakeFd)),
          chunk_(periodFrames_ * channels_),
          openedAt_(std::chrono::steady_clock::now()),
          writer_([this] { WriterLoop(); }) {}

    ~AlsaWaveOutStream() override {
        Reset();
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        Wake();
        writer_.join();
        snd_pcm_drop(pcm_);
        snd_pcm_close(pcm_);
    }

    WaveOutResult Write(WaveHeader& header) override {
        if ((header.flags.load() & kHeaderPrepared) == 0) return kWaveUnprepared;
        bool wasEmpty = false;
        {
            std::lock_guard lock(mutex_);
            wasEmpty = queue_.empty();
            MarkHeaderQueued(header);
            queue_.push_back(&header);
        }
        // With headers still queued the writer comes back for this one by itself.
        if (wasEmpty) Wake();
        return kWaveOk;
    }

    std::int32_t OutputLatencyMs() const override {
        const std::int64_t us = latencyUs_.load();
        return static_cast<std::int32_t>((us + 500) / 1000);
    }

    WaveOutResult Reset() override {
        {
            std::lock_guard lock(mutex_);
            for (WaveHeader* header : queue_) MarkHeaderDone(*header);
            for (const Written& written : written_) MarkHeaderDone(*written.header);
            queue_.clear();
            written_.clear();
            frontOffsetBytes_ = 0;
            dropPending_ = true;
        }
        Wake();
        doneEvent_.Set();
        return kWaveOk;
    }

private:
    // A header whose frames have all gone to ALSA, waiting for its last one to play.
    struct Written {
        WaveHeader* header;
        std::uint64_t endFrame;
    };

    void Wake() {
        const std::uint64_t one = 1;
        [[maybe_unused]] ssize_t ignored = ::write(wakeFd_.Get(), &one, sizeof one);
    }

    // Copies the next piece of the front header into the chunk; false when nothing is queued.
    bool FillChunk() {
        std::lock_guard lock(mutex_);
        if (queue_.empty()) return false;
        WaveHeader* header = queue_.front();
        const std::size_t frameBytes = channels_ * sizeof(std::int16_t);
        const std::size_t leftBytes = header->bufferLength - frontOffsetBytes_;
        const std::size_t frames = std::min<std::size_t>(leftBytes / frameBytes, periodFrames_);
        std::memcpy(chunk_.data(), header->data + frontOffsetBytes_, frames * frameBytes);
        frontOffsetBytes_ += frames * frameBytes;
        chunkFrames_ = frames;
        chunkDoneFrames_ = 0;
        if (header->bufferLength - frontOffsetBytes_ < frameBytes) {
            queue_.pop_front();
            frontOffsetBytes_ = 0;
            written_.push_back({header, framesWritten_ + frames});
        }
        return true;
    }

    // Frames of this run that the device has played by now. The delay read for it also
    // places the run's first frame (MeasureLatency): one read instead of two per write, each
    // a round through a sound server's plug-in and its lock.
    std::uint64_t PlayedFrames() {
        snd_pcm_sframes_t delay = 0;
        const std::chrono::steady_clock::time_point before = std::chrono::steady_clock::now();
        const snd_pcm_state_t state = snd_pcm_state(pcm_);
        if (state != SND_PCM_STATE_RUNNING || snd_pcm_delay(pcm_, &delay) < 0 || delay < 0) {
            // Not running: either everything has played (an underrun) or nothing has started.
            return state == SND_PCM_STATE_PREPARED ? framesWritten_ - QueuedInAlsa() : framesWritten_;
        }
        MeasureLatency(delay, before + (std::chrono::steady_clock::now() - before) / 2);
        const auto pending = static_cast<std::uint64_t>(delay);
        return pending > framesWritten_ ? 0 : framesWritten_ - pending;
    }

    std::uint64_t QueuedInAlsa() {
        const snd_pcm_sframes_t avail = snd_pcm_avail(pcm_);
        if (avail < 0 || static_cast<std::size_t>(avail) >= bufferFrames_) return 0;
        const std::uint64_t queued = bufferFrames_ - static_cast<std::size_t>(avail);
        return queued > framesWritten_ ? framesWritten_ : queued;
    }

    void CompletePlayed() {
        const std::uint64_t played = PlayedFrames();
        bool any = false;
        {
            std::lock_guard lock(mutex_);
            while (!written_.empty() && written_.front().endFrame <= played) {
                MarkHeaderDone(*written_.front().header);
                written_.pop_front();
                any = true;
            }
        }
        if (any) doneEvent_.Set();
    }

    bool HasWritten() {
        std::lock_guard lock(mutex_);
        return !written_.empty();
    }

    // Sleeps until the stream is woken, timeoutMs passes or, with forRoom, ALSA can take
    // frames. (An idle PCM always has room, so only a full one is watched.)
    void WaitForDevice(int timeoutMs, bool forRoom) {
        if (pollFds_.empty()) {
            // Once: a PCM keeps its descriptors while open.
            const int pcmCount = std::max(0, snd_pcm_poll_descriptors_count(pcm_));
            pollFds_.resize(1 + static_cast<std::size_t>(pcmCount));
            const int filled = pcmCount == 0 ? 0
                                             : snd_pcm_poll_descriptors(pcm_, pollFds_.data() + 1,
                                                                        static_cast<unsigned>(pcmCount));
            pollFds_.resize(1 + static_cast<std::size_t>(std::max(0, filled)));
        }
        pollFds_[0] = {wakeFd_.Get(), POLLIN, 0};
        const bool watchPcm = forRoom && pollFds_.size() > 1;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            poll(pollFds_.data(), watchPcm ? static_cast<nfds_t>(pollFds_.size()) : 1, timeoutMs);
            if ((pollFds_[0].revents & POLLIN) != 0) {
                std::uint64_t count = 0;
                [[maybe_unused]] ssize_t ignored = ::read(wakeFd_.Get(), &count, sizeof count);
                return;
            }
            if (!watchPcm || timeoutMs < 0 || PcmReady()) return;
            // A plug-in's descriptor may be readable without room (PipeWire's stays so until
            // its events are read back): wait out the rest rather than spin on writei.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return;
            timeoutMs = static_cast<int>(left.count());
        }
    }

    // What the PCM's descriptors said, translated by the plug-in: room, or a state to recover.
    bool PcmReady() {
        unsigned short events = 0;
        if (snd_pcm_poll_descriptors_revents(pcm_, pollFds_.data() + 1,
                                             static_cast<unsigned>(pollFds_.size() - 1), &events) < 0) {
            return true;  // let writei report what is wrong
        }
        return (events & (POLLOUT | POLLERR | POLLHUP | POLLNVAL)) != 0;
    }

    int PeriodMs() const {
        return static_cast<int>(std::max<std::uint64_t>(1, periodFrames_ * 1000 / rate_));
    }

    // Writes the rest of the chunk; underruns and suspends are recovered and the same frames
    // are written again, so the queue keeps its order.
    void WriteChunk() {
        const snd_pcm_sframes_t n = snd_pcm_writei(
            pcm_, chunk_.data() + chunkDoneFrames_ * channels_, chunkFrames_ - chunkDoneFrames_);
        if (n > 0) {
            chunkDoneFrames_ += static_cast<std::size_t>(n);
            framesWritten_ += static_cast<std::uint64_t>(n);
            return;
        }
        if (n == -EAGAIN || n == 0) {
            WaitForDevice(PeriodMs(), true);
            return;
        }
        if (snd_pcm_recover(pcm_, static_cast<int>(n), 1) == 0) return;
        // The device is gone: keep time so the queue still completes in order.
        std::this_thread::sleep_for(std::chrono::milliseconds(
            (chunkFrames_ - chunkDoneFrames_) * 1000 / rate_));
        framesWritten_ += chunkFrames_ - chunkDoneFrames_;
        chunkDoneFrames_ = chunkFrames_;
        deviceLost_ = true;
    }

    // What ALSA still holds (its delay: buffered frames plus whatever lies beyond, a sound
    // server's own buffers and the sink's latency) places the first frame of the run on the
    // monotonic clock: it is heard at now - (written - delay) / rate. Only that moment counts,
    // not the delay itself, which a full buffer makes large without making anything late.
    void MeasureLatency(snd_pcm_sframes_t delay, std::chrono::steady_clock::time_point read) {
        if (deviceLost_ || !measuring_) return;
        const std::int64_t sinceOpenUs =
            std::chrono::duration_cast<std::chrono::microseconds>(read - openedAt_).count();
        const auto playedUs = (static_cast<std::int64_t>(framesWritten_) - delay) * 1000000 /
                              static_cast<std::int64_t>(rate_);
        const std::int64_t sample = std::max<std::int64_t>(0, sinceOpenUs - playedUs);
        // A running mean of the recent samples: each read of the delay jitters by a little.
        latencySamples_[sampleCount_ % latencySamples_.size()] = sample;
        ++sampleCount_;
        const std::size_t used = std::min(sampleCount_, latencySamples_.size());
        std::int64_t sum = 0;
        for (std::size_t i = 0; i < used; ++i) sum += latencySamples_[i];
        latencyUs_.store(sum / static_cast<std::int64_t>(used));
    }

    void WriterLoop() {
        // Ahead of ordinary threads, as audio output should be. A sound server's client thread
        // that a write wakes then no longer preempts the writer while it still holds the
        // plug-in's lock, only to block on it at once.
        ApplyPriority(pthread_self(), static_cast<pid_t>(::gettid()), ThreadPriority::kTimeCritical);
        for (;;) {
            bool drop = false;
            {
                std::lock_guard lock(mutex_);
                if (stop_) return;
                drop = std::exchange(dropPending_, false);
            }
            if (drop) {
                // A reset: what ALSA holds and the chunk in hand belong to returned headers.
                snd_pcm_drop(pcm_);
                snd_pcm_prepare(pcm_);
                framesWritten_ = 0;
                // The first frame after a reset is not the stream's first: stop measuring.
                measuring_ = false;
                chunkFrames_ = chunkDoneFrames_ = 0;
                continue;
            }
            if (chunkDoneFrames_ < chunkFrames_) {
                WriteChunk();
                CompletePlayed();
                continue;
            }
            if (FillChunk()) {
                ApplyWaveVolume(chunk_.data(), chunkFrames_, channels_, volume_->load());
                continue;
            }
            if (HasWritten()) {
                // The queue ran dry: make sure what ALSA holds plays, then watch it finish.
                if (!deviceLost_ && snd_pcm_state(pcm_) == SND_PCM_STATE_PREPARED) {
                    snd_pcm_start(pcm_);
                }
                CompletePlayed();
                if (HasWritten()) WaitForDevice(PeriodMs() / 4 + 1, false);
            } else {
                WaitForDevice(-1, false);
            }
        }
    }

    snd_pcm_t* const pcm_;
    const unsigned channels_;
    const unsigned rate_;
    const std::size_t periodFrames_;
    const std::size_t bufferFrames_;
    LEvent& doneEvent_;
    const std::shared_ptr<const WaveVolume> volume_;
    const UniqueFd wakeFd_;

    std::mutex mutex_;
    std::deque<WaveHeader*> queue_;   // not yet wholly copied to ALSA
    std::size_t frontOffsetBytes_ = 0;
    std::deque<Written> written_;
    bool dropPending_ = false;
    bool stop_ = false;

    // Writer thread only.
    std::vector<std::int16_t> chunk_;
    std::vector<pollfd> pollFds_;  // the wake-up descriptor, then the PCM's
    std::size_t chunkFrames_ = 0;
    std::size_t chunkDoneFrames_ = 0;
    std::uint64_t framesWritten_ = 0;  // since the last drop
    bool deviceLost_ = false;
    const std::chrono::steady_clock::time_point openedAt_;
    bool measuring_ = true;
    std::array<std::int64_t, 16> latencySamples_{};  // microseconds
    std::size_t sampleCount_ = 0;
    std::atomic<std::int64_t> latencyUs_{0};

    std::thread writer_;  // last: starts once everything above is ready
};

std::string PlugPcmName(const std::string& pcmName) { return "plug:'" + pcmName + "'"; }

}  // namespace

bool IsListedPlaybackPcm(std::string_view pcmName) {
    static constexpr std::string_view kCardOutputs[] = {"sysdefault:", "front:", "hdmi:",
                                                         "iec958:"};
    static constexpr std::string_view kSoundServers[] = {"pulse", "pipewire", "jack"};
    for (std::string_view prefix : kCardOutputs) {
        if (pcmName.starts_with(prefix)) return true;
    }
    for (std::string_view server : kSoundServers) {
        if (pcmName == server) return true;
    }
    return false;
}

std::int64_t AlsaCardsStamp() {
    struct stat folder {};
    if (::stat("/dev/snd", &folder) != 0) return -1;
    return static_cast<std::int64_t>(folder.st_mtim.tv_sec) * 1000000000 + folder.st_mtim.tv_nsec;
}

std::vector<AlsaPlaybackPcm> ListAlsaPlaybackPcms() {
    SilenceAlsaOnce();
    std::vector<AlsaPlaybackPcm> pcms;
    void** hints = nullptr;
    if (snd_device_name_hint(-1, "pcm", &hints) < 0 || hints == nullptr) return pcms;
    for (void** hint = hints; *hint != nullptr; ++hint) {
        char* name = snd_device_name_get_hint(*hint, "NAME");
        char* description = snd_device_name_get_hint(*hint, "DESC");
        char* direction = snd_device_name_get_hint(*hint, "IOID");
        const bool playback = direction == nullptr || std::strcmp(direction, "Output") == 0;
        if (name != nullptr && playback && IsListedPlaybackPcm(name)) {
            pcms.push_back({name, OneLine(description != nullptr ? description : name)});
        }
        std::free(name);
        std::free(description);
        std::free(direction);
    }
    snd_device_name_free_hint(hints);
    return pcms;
}

WaveOutResult OpenAlsaWaveOut(const std::string& pcmName, const WaveFormat& format,
                              LEvent& doneEvent, WaveOpenMode mode,
                              std::shared_ptr<const WaveVolume> volume,
                              std::unique_ptr<WaveOutStream>& stream) {
    SilenceAlsaOnce();
    if (!IsPlayable16BitFormat(format)) return kWaveBadFormat;
    const bool asIs = mode == WaveOpenMode::kAsIs;
    int flags = SND_PCM_NONBLOCK;
    if (asIs) flags |= SND_PCM_NO_AUTO_RESAMPLE | SND_PCM_NO_AUTO_CHANNELS | SND_PCM_NO_AUTO_FORMAT;
    snd_pcm_t* pcm = nullptr;
    const std::string name = asIs ? pcmName : PlugPcmName(pcmName);
    if (snd_pcm_open(&pcm, name.c_str(), SND_PCM_STREAM_PLAYBACK, flags) < 0) return kWaveBadDevice;
    PcmParameters parameters;
    const WaveOutResult configured = Configure(pcm, format, mode, parameters);
    UniqueFd wakeFd(configured == kWaveOk ? eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC) : -1);
    if (configured != kWaveOk || !wakeFd) {
        snd_pcm_close(pcm);
        return configured != kWaveOk ? configured : kWaveNoMemory;
    }
    stream = std::make_unique<AlsaWaveOutStream>(pcm, format, parameters, doneEvent,
                                                 std::move(volume), std::move(wakeFd));
    return kWaveOk;
}

}  // namespace tactivo

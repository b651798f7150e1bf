#include "audio/sound_player.h"

#include <algorithm>
#include <array>
#include <span>

#include "audio/frame_math.h"
#include "audio/playback_chain.h"

namespace tactivo {

namespace {

constexpr char kFeederThreadName[] = "LSoundPlayer<T>";
constexpr char kDoneHandlerThreadName[] = "LSoundPlayerDoneHandlerThread<T>";

// Pause between buffers, so the feeder never spins; it ends early on a stop request.
constexpr std::int32_t kFeedPauseMs = 5;
// Longest single wait for a free slot, also bounded by the stop event.
constexpr std::int32_t kWaitStepMs = 1000;
// More completions than this in a row (half the slots) mean the feeder is falling behind.
constexpr std::int32_t kBehindCompletions = WaveOutDevice::kSlotCount / 2;

}  // namespace

void SoundPlayerEvents::OnPlayStarted(std::int32_t) {}
void SoundPlayerEvents::OnPlayStopped(std::int32_t) {}
void SoundPlayerEvents::OnPlayPosition(std::int32_t, std::int32_t) {}
void SoundPlayerEvents::OnPlayLevels(const LevelRecord&, std::int32_t) {}
void SoundPlayerEvents::OnTransportMoved(std::int32_t) {}
bool SoundPlayerEvents::HearsPlayProgress() const { return true; }

LSoundPlayerDoneHandlerThread::LSoundPlayerDoneHandlerThread(LSoundPlayer& player)
    : LThread(kDoneHandlerThreadName), player_(player) {}

LSoundPlayerDoneHandlerThread::~LSoundPlayerDoneHandlerThread() { Stop(); }

void LSoundPlayerDoneHandlerThread::Run() {
    LSoundPlayer& player = player_;
    while (!IsStopRequested() && !player.IsStopRequested() &&
           OutputKindPlays(player.deviceKind_.load())) {
        if (!player.device_.ReapBuffer()) break;
        player.bufferFreed_.Set();
        player.progress_.store(true);
        // Unposted, the progress waits for the next notification that is.
        if (player.progressHeard_.load()) player.PostNotification();
        if (player.completions_.fetch_add(1) > kBehindCompletions) {
            player.RaiseFeeder(*this);
        }
    }
}

LSoundPlayer::LSoundPlayer(UiThreadQueue& uiQueue)
    : LThread(kFeederThreadName), uiQueue_(uiQueue), mailbox_(std::make_shared<Mailbox>()) {
    mailbox_->player.store(this);
}

LSoundPlayer::~LSoundPlayer() {
    LThread::Stop();
    mailbox_->player.store(nullptr);
    device_.CloseDevice();
    source_.Reset();
}

void LSoundPlayer::Configure(const SoundOutConfig& config) {
    deviceKind_.store(config.kind);
    if (OutputKindPlays(config.kind)) {
        device_.Configure(config);
    }
}

bool LSoundPlayer::Start(const SourceRef& source) {
    Stop();
    if (!source->IsUsable()) {
        return false;
    }
    source_ = PlaybackChain(source);
    if (!OutputKindPlays(deviceKind_.load()) || !device_.OpenDevice(source_, this)) {
        source_.Reset();
        return false;
    }
    LThread::Start(ThreadPriority::kNormal);
    listener_->OnPlayStarted(listenerCookie_);
    return true;
}

void LSoundPlayer::Stop() {
    // An open device means a playback, even if the kind was changed under it since.
    const bool wasPlaying = device_.IsOpen();
    LThread::Stop();
    if (device_.IsOpen()) {
        device_.CloseDevice();
    }
    source_.Reset();
    finished_.store(false);
    progress_.store(false);
    if (wasPlaying) {
        listener_->OnPlayStopped(listenerCookie_);
    }
}

bool LSoundPlayer::IsPlaying() const {
    return OutputKindPlays(deviceKind_.load()) && device_.IsOpen();
}

void LSoundPlayer::SetListener(SoundPlayerEvents* listener, std::int32_t cookie) {
    listener_ = listener != nullptr ? listener : &nullListener_;
    listenerCookie_ = cookie;
    progressHeard_.store(listener != nullptr && listener->HearsPlayProgress());
}

void LSoundPlayer::Run() {
    completions_.store(0);
    transportMovesSeen_ = 0;
    LSoundPlayerDoneHandlerThread doneHandler(*this);
    doneHandler.Start(ThreadPriority::kNormal);
    while (!IsStopRequested() && FeedStep(doneHandler)) {
    }
    // The done handler goes first, so nothing reaps while the queue is reset.
    doneHandler.Stop();
    if (OutputKindPlays(deviceKind_.load())) {
        device_.ResetOutput();
    }
}

bool LSoundPlayer::FeedStep(LSoundPlayerDoneHandlerThread& doneHandler) {
    // A device that has gone for good (a sound server that stopped) ends the playback as a
    // refused one does; its failure stays readable from the device.
    if (!OutputKindPlays(deviceKind_.load()) || !device_.Failure().empty()) {
        refused_.store(true);
        finished_.store(false);
        progress_.store(false);
        PostNotification();
        return false;
    }
    if (device_.FollowsTransport()) FollowTransport();
    const std::int64_t left =
        static_cast<std::int64_t>(source_->GetLength()) - source_->GetPosition();
    const auto available = static_cast<std::int32_t>(std::min<std::int64_t>(left, kMaxReadFrames));
    if (available >= 1) {
        if (IsStopRequested()) {
            WaitForStop(kFeedPauseMs);
            return true;
        }
        if (!device_.IsSlotFree(device_.WriteIndex())) {
            completions_.store(0);
            RaiseDoneHandler(doneHandler);
            WaitForSlot();
            return true;
        }
        device_.WriteBuffer(available);
        // The pause keeps a feeder with free slots from spinning; with the next slot still
        // queued it waits for a completion anyway, and a pause would only cost a wake-up.
        if (device_.IsSlotFree(device_.WriteIndex())) WaitForStop(kFeedPauseMs);
        return true;
    }
    // The source is exhausted: wait for the last queued buffer to play.
    const int lastWritten = (device_.WriteIndex() + WaveOutDevice::kSlotCount - 1) %
                            WaveOutDevice::kSlotCount;
    if (IsStopRequested() || device_.IsSlotFree(lastWritten)) {
        progress_.store(false);
        finished_.store(true);
        PostNotification();
        return false;
    }
    progress_.store(true);
    PostNotification();
    WaitForSlot();
    WaitForStop(kFeedPauseMs);
    return true;
}

void LSoundPlayer::WaitForSlot() {
    const std::array<const LEvent*, 2> events{&bufferFreed_, &device_.TransportMoved()};
    WaitForEvents(std::span<const LEvent* const>(events.data(), device_.FollowsTransport() ? 2 : 1), kWaitStepMs);
    bufferFreed_.Reset();
}

void LSoundPlayer::FollowTransport() {
    TransportRelocation relocation;
    if (device_.TakeRelocation(relocation)) {
        // Named before the reset, so that the output knows the buffers that come after it.
        const std::optional<std::int64_t> layout = source_->Relocate(relocation.point);
        device_.TrackRelaid(relocation.id, layout.value_or(relocation.point.frame));
        device_.ResetOutput();
        // The done handler frees the slots of the buffers handed back, in their order; the
        // last one written is the last it frees.
        const int lastWritten = (device_.WriteIndex() + WaveOutDevice::kSlotCount - 1) % WaveOutDevice::kSlotCount;
        while (!IsStopRequested() && !device_.IsSlotFree(lastWritten)) {
            WaitForEvent(bufferFreed_, kFeedPauseMs);
            bufferFreed_.Reset();
        }
    }
    if (const std::uint32_t moves = device_.TransportMoves(); moves != transportMovesSeen_) {
        transportMovesSeen_ = moves;
        transportMoved_.store(true);
        PostNotification();
    }
}

void LSoundPlayer::RaiseDoneHandler(LSoundPlayerDoneHandlerThread& doneHandler) {
    if (!doneHandlerRaised_.load()) {
        doneHandler.SetPriority(ThreadPriority::kTimeCritical);
        doneHandlerRaised_.store(true);
    }
    if (feederRaised_.load()) {
        SetPriority(ThreadPriority::kNormal);
        feederRaised_.store(false);
    }
}

void LSoundPlayer::RaiseFeeder(LSoundPlayerDoneHandlerThread& doneHandler) {
    if (!feederRaised_.load()) {
        SetPriority(ThreadPriority::kTimeCritical);
        feederRaised_.store(true);
    }
    if (doneHandlerRaised_.load()) {
        doneHandler.SetPriority(ThreadPriority::kNormal);
        doneHandlerRaised_.store(false);
    }
}

void LSoundPlayer::PostNotification() {
    if (mailbox_->pending.exchange(true)) {
        return;  // the UI thread has yet to look; it will see this state too
    }
    uiQueue_.Post([mailbox = mailbox_] {
        mailbox->pending.store(false);
        if (LSoundPlayer* player = mailbox->player.load()) {
            player->HandleNotification();
        }
    });
}

void LSoundPlayer::HandleNotification() {
    const bool playsOnDevice = OutputKindPlays(deviceKind_.load());
    if (finished_.load()) {
        const SourceRef& played = device_.Source();
        const std::int32_t ms =
            playsOnDevice ? FramesToMilliseconds(played->GetLength(), played->SampleRate()) : 0;
        listener_->OnPlayPosition(ms, listenerCookie_);
        if (finished_.load()) {
            Stop();
        }
    } else if (progress_.load()) {
        const std::int32_t ms =
            playsOnDevice ? FramesToMilliseconds(device_.PlayedPosition(), source_->SampleRate()) : 0;
        listener_->OnPlayPosition(ms, listenerCookie_);
        if (progress_.load()) {
            LevelRecord levels;
            levels.channels = 1;  // one channel at 0 dB where nothing plays
            if (playsOnDevice) levels = device_.CurrentLevels();
            listener_->OnPlayLevels(levels, listenerCookie_);
        }
        progress_.store(false);
    }
    if (transportMoved_.exchange(false)) listener_->OnTransportMoved(listenerCookie_);
    // Not behind the progress: the done handler may reap one more buffer after the feeder gave
    // up, and the refusal it posted must not be lost to that buffer's progress.
    if (!finished_.load() && refused_.load()) {
        Stop();
        refused_.store(false);
    }
}

}  // namespace tactivo

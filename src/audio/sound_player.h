#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "audio/output_device.h"
#include "audio/sound_source.h"
#include "base/event.h"
#include "base/thread.h"
#include "base/ui_thread_queue.h"

namespace tactivo {

// What a sound player tells its owner, always on the UI thread.
class SoundPlayerEvents {
public:
    virtual ~SoundPlayerEvents() = default;

    // Start succeeded (called from within Start).
    virtual void OnPlayStarted(std::int32_t cookie);
    // Stop ended a playback that had an open device.
    virtual void OnPlayStopped(std::int32_t cookie);
    // A buffer completed, or the source finished: the played time so far.
    virtual void OnPlayPosition(std::int32_t milliseconds, std::int32_t cookie);
    // After OnPlayPosition for a completed buffer: that buffer's peak levels.
    virtual void OnPlayLevels(const LevelRecord& levels, std::int32_t cookie);
    // The outside transport that the output follows started, stopped or moved: what is heard,
    // and from where, has changed (see LSoundPlayer::TransportPlays).
    virtual void OnTransportMoved(std::int32_t cookie);
    // False for a listener whose OnPlayPosition and OnPlayLevels do nothing: the player then
    // spares the UI thread a wake-up for every completed buffer. Asked when it is set.
    virtual bool HearsPlayProgress() const;
};

class LSoundPlayer;

// Frees the slots the device has finished with; runs alongside the player's feeder.
class LSoundPlayerDoneHandlerThread : public LThread {
public:
    explicit LSoundPlayerDoneHandlerThread(LSoundPlayer& player);
    ~LSoundPlayerDoneHandlerThread() override;

protected:
    void Run() override;

private:
    LSoundPlayer& player_;
};

// Plays one source to its end, or until stopped, through a wave-out device.
//
// Stopped (no threads, device closed, placeholder source) -> Start -> playing (feeder and done
// handler running, device open) -> Stop from the UI thread, or the source runs out: the feeder
// drains the queue, sets the finished flag and ends, and the notification then reports the
// final position and calls Stop.
//
// The constructor, Configure, Start, Stop, SetListener and the destructor belong to the UI
// thread, the thread that runs `uiQueue`; listener calls happen there too. The player threads
// only set flags and post one coalesced notification to that queue, which must outlive the
// player.
class LSoundPlayer : public LThread {
public:
    explicit LSoundPlayer(UiThreadQueue& uiQueue);
    ~LSoundPlayer() override;

    void Configure(const SoundOutConfig& config);
    // False (and no listener call) for an unusable source, a device kind that does not play, or
    // a device that cannot be opened. A source that can exceed full scale plays through a
    // limiter.
    bool Start(const SourceRef& source);
    void Stop();

    bool IsPlaying() const;
    // nullptr puts back the listener that ignores everything.
    void SetListener(SoundPlayerEvents* listener, std::int32_t cookie);

    // How long after the start the first frame is heard; 0 while the device has not said.
    std::int32_t OutputLatencyMs() const { return device_.OutputLatencyMs(); }
    const WaveOutDevice& Device() const { return device_; }
    WaveOutDevice& Device() { return device_; }
    // Whether the output plays what is queued now: false while an outside transport that it
    // follows stands, or while the track for a new place is being laid.
    bool TransportPlays() const { return device_.TransportPlays(); }
    // Which of the two threads currently holds the time-critical priority.
    bool FeederRaised() const { return feederRaised_.load(); }
    bool DoneHandlerRaised() const { return doneHandlerRaised_.load(); }

protected:
    // The feeder loop.
    void Run() override;

private:
    friend class LSoundPlayerDoneHandlerThread;

    // The posted notification holds this, not the player, so a late one finds no player.
    struct Mailbox {
        std::atomic<LSoundPlayer*> player;
        std::atomic<bool> pending{false};
    };

    // While the output follows a transport: lays the track afresh for a relocation that waits
    // (the source moves, the queued buffers go back and their slots are freed) and tells the
    // UI thread of moves.
    void FollowTransport();
    // Waits for a free slot, or for the transport to move.
    void WaitForSlot();
    // One step of the feeder loop; false when the loop ends.
    bool FeedStep(LSoundPlayerDoneHandlerThread& doneHandler);
    // The time-critical priority goes to the done handler while the feeder is ahead (no free
    // slot), to the feeder while it falls behind.
    void RaiseDoneHandler(LSoundPlayerDoneHandlerThread& doneHandler);
    void RaiseFeeder(LSoundPlayerDoneHandlerThread& doneHandler);
    // Any thread: asks the UI thread to look at the flags, unless it has yet to.
    void PostNotification();
    // UI thread.
    void HandleNotification();

    UiThreadQueue& uiQueue_;
    std::shared_ptr<Mailbox> mailbox_;
    SoundPlayerEvents nullListener_;
    std::atomic<OutputKind> deviceKind_{OutputKind::kSystem};
    WaveOutDevice device_;
    SoundPlayerEvents* listener_ = &nullListener_;
    std::int32_t listenerCookie_ = 0;
    std::atomic<bool> progressHeard_{false};  // the listener's HearsPlayProgress
    SourceRef source_;
    std::atomic<bool> feederRaised_{false};
    std::atomic<bool> doneHandlerRaised_{false};
    std::atomic<std::int32_t> completions_{0};  // since the feeder last found no free slot
    LEvent bufferFreed_;
    std::atomic<bool> finished_{false};
    std::atomic<bool> progress_{false};
    std::atomic<bool> refused_{false};
    std::atomic<bool> transportMoved_{false};
    std::uint32_t transportMovesSeen_ = 0;  // the feeder's
};

}  // namespace tactivo

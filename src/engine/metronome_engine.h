#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "audio/output_device.h"
#include "audio/sound_player.h"
#include "base/ui_thread_queue.h"
#include "engine/engine_listener.h"
#include "engine/engine_window.h"
#include "engine/output_rate.h"
#include "engine/practice_channel.h"
#include "engine/practice_schedule.h"
#include "engine/rhythm_state.h"
#include "settings/setting.h"

namespace tactivo {

// Whether the engine writes its changes to the settings store. The desktop program always
// does; tactivo-cli applies its options for one run and leaves the stored values alone.
enum class StoredSettings { kWriteChanges, kLeaveUnchanged };

// The one object behind the front panel: the current rhythm with its three sounds, the sound
// player, the listeners that mirror the engine on screen and the timers of the attached window.
//
// Detached (after construction and after Detach): no window, so no timer runs and no listener
// is registered; playback can still be driven. Attached (Attach .. Detach): the timers run on
// the window's UI thread and listeners may register. Every operation runs on the UI thread; the
// player's threads only read the click-track source, a copy of the rhythm, so nothing here
// takes a lock.
class MetronomeEngine : private SoundPlayerEvents {
public:
    static constexpr std::size_t kMaxListeners = 16;

    // One-shot timers of the attached window.
    static constexpr std::uint32_t kTickTimer = 1000;       // display tick while playing
    static constexpr std::uint32_t kTempoEditTimer = 1001;  // applies a typed tempo
    static constexpr std::uint32_t kStartupTimer = 1002;    // start-up housekeeping
    static constexpr std::int32_t kTickIntervalMs = 0;      // the timer host's minimum
    static constexpr std::int32_t kTempoEditDelayMs = 200;
    static constexpr std::int32_t kStartupDelayMs = 1000;
    // Playback longer than this sends OnLongPlay on every tick.
    static constexpr std::uint32_t kLongPlayMs = 180000;

    // The program's engine, built by the first call on the queue given to SetInstanceUiQueue
    // and destroyed at exit.
    static MetronomeEngine& Instance();
    // The desktop program names its UI thread's queue once, before the first Instance().
    static void SetInstanceUiQueue(UiThreadQueue& uiQueue);

    // Tests and tactivo-cli build engines of their own; uiQueue is the queue of the thread that
    // runs the engine and must outlive it. Loads the default sounds (without levels), reads the
    // stored output device and applies the stored master level.
    explicit MetronomeEngine(UiThreadQueue& uiQueue,
                             StoredSettings stored = StoredSettings::kWriteChanges);
    ~MetronomeEngine() override;

    MetronomeEngine(const MetronomeEngine&) = delete;
    MetronomeEngine& operator=(const MetronomeEngine&) = delete;

    // Binds the engine to the window and loads the sounds and the stored rhythm; false when a
    // sound failed to load. No listener hears about it: they register afterwards.
    bool Attach(EngineWindow& window);
    // Stops playback, lets go of the window's timers and forgets every listener.
    void Detach();
    // Opens the three sounds with their levels; a stored user sound that no longer opens gives
    // way to the default and, when the engine writes its changes, is forgotten. False when a
    // sound (the default one, then) cannot be opened.
    bool LoadSounds();
    // Follows the stored sound choices, levels and master level; restarts a running playback.
    void ReloadSoundSettings();

    // False for null, a listener already registered, or a seventeenth one. A new listener
    // hears measure, subdivision, tempo, level and started-or-stopped at once.
    bool AddListener(EngineListener* listener);

    // The measure index; its name into *name when given.
    std::int32_t GetMeasure(std::u16string* name = nullptr) const;
    // The subdivision index (clicks per beat - 1); its name into *name when given.
    std::int32_t GetSubdivision(std::u16string* name = nullptr) const;
    std::int32_t GetTempo() const;
    std::u16string_view GetTempoMarking() const;

    // Each stores the new value, notifies and restarts a running playback at the accent.
    // False for an index out of range or the current value (nothing happens then).
    bool SetMeasure(std::int32_t index);
    bool SetSubdivision(std::int32_t index);
    // Clamps to 10..280. The current tempo: only notifies, and returns false.
    bool SetTempo(std::int32_t bpm);
    // Applies the tempo 200 ms after the last request, so typing "120" restarts once.
    bool RequestTempo(std::int32_t bpm);

    // Starting plays through the stored output device; whether it started is told by
    // OnPlaybackStarted (and IsPlaying), not by the result.
    bool Start();
    bool Stop();
    bool IsPlaying() const;
    // The name of the output device that the last Start played or tried to play through, as
    // the options list it ("Default Playback Device" for the default one).
    std::u16string OutputDeviceName() const;
    void RestartIfPlaying();

    // Clamps to -127..127, then ApplyVolume.
    bool SetVolume(std::int32_t level);
    // Sets the device volume, stores the level and notifies.
    bool ApplyVolume(const std::int8_t& level);

    // Tick count (ms) at which the first frame of the current playback is heard: the moment the
    // player said it started, plus the output latency its device reports.
    std::uint32_t GetPlaybackStartTime() const;

    // Delivered by the attached window's timer host.
    void OnTimer(std::uint32_t id);

    // The current rhythm and its sounds, as the next playback will copy them.
    const RhythmState& Rhythm() const { return rhythm_; }
    // The file each sound was last loaded from.
    const std::u16string& SoundPath(SoundSlot slot) const;

    // For tactivo-cli's one-run options. Puts a sound (already levelled) into a slot; the
    // frame counts follow only on UpdateFrameCounts.
    void SetSound(SoundSlot slot, const SourceRef& sound);
    // Frame counts from the beat sound's rate, as after reloading the sounds.
    void UpdateFrameCounts();
    // Plays on this device instead of the stored one; nothing: the stored one again.
    void OverrideOutputDevice(std::optional<SoundOutConfig> config);
    // Resamples sounds (or not) instead of following the stored choice; nothing: the stored one.
    void OverrideResampleSounds(std::optional<bool> resample);

    // Periods the output device played as silence for want of sound, and why it stopped when
    // it went for good (empty otherwise): of the playback running, else of the last one.
    std::uint64_t OutputUnderruns() const { return player_.Device().Underruns(); }
    std::string OutputFailure() const { return player_.Device().Failure(); }
    // Whether the playing output tells other programs the bars and beats it plays.
    bool OutputPublishesBeats() const { return player_.Device().PublishesBeats(); }

    // The rate the output takes on the configured device, and why.
    OutputRate ChosenOutputRate() const;

    // Count-in, trainers, pattern, swing and polyrhythm. A running playback takes them from
    // its next bar; it restarts only when the second voice needs a sound it was not started
    // with. polySound plays the second voice: an object of its own, not one of the rhythm's
    // sounds (they are read on the same thread at other positions); without one the click
    // sound's file opens again at its stored level. Also call it after the stored ExactTempo
    // setting changed.
    void SetPractice(const PracticeOptions& options, std::optional<SourceRef> polySound = std::nullopt);
    const PracticeOptions& Practice() const { return practice_; }
    // Whether the current (or last) playback began as a restart after a change while playing.
    bool StartedAfterChange() const { return skipCountIn_; }
    // The bar of the current playback heard now (by the playback's start time, its latency
    // included), the practice's or a song's; nothing while stopped or before its first frame
    // is heard.
    std::optional<PlayingBar> PlayingPracticeBar() const;
    // Whether the output waits for an outside transport that it follows: it stands, or the
    // track for the place it moved to is on its way. Nothing is heard then.
    bool WaitsForTransport() const;
    // Whether the playback follows an outside transport: it, not the track's end, says when
    // the playback is over, as it may move back into the bars.
    bool FollowsTransport() const;
    // Frames of the current playback heard by now, by the same reckoning (the bars' frames:
    // on a transport that moved, counted as if it had rolled from the first bar); nothing while
    // it waits for the transport.
    std::optional<std::int64_t> HeardFrame() const;
    // The bars the current playback plays (or the next would), from its first: the practice
    // options with the stored ExactTempo setting. A restart after a rhythm change plays no
    // count-in again. Offers through channel reach the schedule while it plays, and every bar
    // it starts, a song's too, is told there.
    std::unique_ptr<BarSchedule> MakeSchedule(std::shared_ptr<PracticeChannel> channel = nullptr) const;

    // A song (a tempo map, a setlist) plays its own bars in place of the rhythm's and the
    // practice options, with the rhythm's sounds. The maker lays them out for the beat sound's
    // rate each time playback starts; restart is true for a restart after a rhythm change.
    // A look-ahead copy is read ahead on the UI thread (for the beat map) and tells nobody of
    // the bars it yields. An empty maker: the rhythm again. A running playback restarts.
    enum class SongCopy : std::uint8_t { kPlays, kLooksAhead };
    using SongMaker = std::function<std::unique_ptr<BarSchedule>(std::int32_t rateHz, bool restart, SongCopy copy)>;
    void SetSong(SongMaker maker);
    bool PlaysSong() const { return static_cast<bool>(song_); }
    // Whether playback follows a schedule of varying bars (practice bars or a song), which a
    // display follows bar by bar, rather than the plain rhythm.
    bool PlaysBars() const { return PlaysSong() || practice_ != PracticeOptions{}; }
    // The click track that Start would play now.
    SourceRef NewClickTrack(std::shared_ptr<PracticeChannel> channel = nullptr) const;
    // The bars and beats that track plays, laid out ahead from a fresh copy of its schedule
    // without the count-in (bar 1 beat 1 at frame 0), for an output that publishes them.
    std::shared_ptr<const BeatMap> MakeBeatMap() const;

private:
    class PlaceholderWindow : public EngineWindow {
    public:
        TimerHost* Timers() override { return nullptr; }
        std::uint32_t NowMs() const override;
    };

    // SoundPlayerEvents; the cookie is always 0.
    void OnPlayStarted(std::int32_t cookie) override;
    void OnPlayStopped(std::int32_t cookie) override;
    void OnTransportMoved(std::int32_t cookie) override;
    // The engine has no use for position and level reports.
    bool HearsPlayProgress() const override { return false; }

    template <class Call>
    void Notify(Call call);
    void StartEngineTimer(std::uint32_t id, std::int32_t intervalMs);
    // Starts the display tick for the next moment a listener needs it, if there is one.
    void StartTick();
    void KillEngineTimers();
    void StoreSetting(const IntSetting& setting, std::int32_t value);
    void ConfigurePlayer(const SoundOutConfig& config);
    SoundOutConfig OutputConfig() const;
    void PutSound(SoundSlot slot, const SourceRef& sound);
    // Brings the rhythm's sounds to the output's rate, once for each loaded sound and rate.
    void MatchSoundsToOutput();
    std::int32_t StoredVolume() const;
    void StartPlayback(bool afterChange);
    PracticeOptions ScheduledPractice() const;
    ScheduleRhythm PlayedRhythm() const;
    // Whether the bars that an output publishes would change with the options as they are now.
    bool PublishedBeatsChange() const;
    static std::unique_ptr<BarSchedule> BuildSchedule(const SongMaker& song, const ScheduleRhythm& rhythm,
                                                      const PracticeOptions& practice, bool skipCountIn,
                                                      std::shared_ptr<PracticeChannel> channel);
    static std::shared_ptr<const BeatMap> LayPlayedBeatMap(const SongMaker& song, const ScheduleRhythm& rhythm,
                                                           const PracticeOptions& practice, bool skipCountIn);

    StoredSettings stored_;
    TimerHost* windowTimers_ = nullptr;  // the attached window's; null while detached
    std::array<EngineListener*, kMaxListeners + 1> listeners_{};  // null after the last
    RhythmState rhythm_;
    std::array<std::u16string, 3> soundPaths_;  // by SoundSlot
    // The sounds as loaded; the rhythm holds them as the output plays them.
    std::array<SourceRef, 3> loadedSounds_;  // by SoundSlot
    std::optional<OutputRate> matchedRate_;   // what the rhythm's sounds were matched to
    std::optional<bool> resampleOverride_;
    LSoundPlayer player_;
    PlaceholderWindow placeholderWindow_;
    EngineWindow* attachedWindow_ = &placeholderWindow_;
    std::int32_t pendingTempo_ = 0;
    std::uint32_t playbackStartTimeMs_ = 0;  // when the player said it started
    // The device's latency as last read while playing; it is gone with the device.
    mutable std::int32_t outputLatencyMs_ = 0;
    std::optional<SoundOutConfig> outputOverride_;
    // The level last applied, for a device configured after it (the stored Volume stays the
    // record of the master level).
    std::int8_t appliedLevel_ = 0;
    OutputKind deviceKind_ = OutputKind::kSystem;  // of the last configuration
    PracticeOptions practice_;
    std::optional<SourceRef> polySound_;
    // The running playback's: where its schedule takes new options from; whether it has a
    // second voice, and which sound that is (null: the click sound opened for it).
    std::shared_ptr<PracticeChannel> channel_;
    bool playingWithPoly_ = false;
    const LSoundSource* playingPolySound_ = nullptr;
    bool skipCountIn_ = false;  // the playback started by a restart after a change
    SongMaker song_;
};

}  // namespace tactivo

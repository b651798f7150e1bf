#include "engine/metronome_engine.h"

#include <algorithm>

#include "audio/sound_file.h"
#include "base/event_loop.h"
#include "base/text_encoding.h"
#include "base/tick_count.h"
#include "audio/beat_map.h"
#include "engine/beat_map_layout.h"
#include "engine/click_track_source.h"
#include "engine/engine_settings.h"
#include "engine/levelled_sound.h"
#include "engine/rhythm_tables.h"
#include "engine/told_schedule.h"
#include "settings/data_folder.h"
#include "settings/record_file.h"
#include "settings/setting.h"

namespace tactivo {
namespace {

constexpr std::int32_t kMinMasterLevel = -127;
constexpr std::int32_t kMaxMasterLevel = 127;

std::int8_t ClampedMasterLevel(std::int32_t level) {
    return static_cast<std::int8_t>(std::clamp(level, kMinMasterLevel, kMaxMasterLevel));
}

std::size_t SlotIndex(SoundSlot slot) { return static_cast<std::size_t>(slot); }

std::u16string DefaultSoundPath(std::u16string_view fileName) {
    return Utf16FromPath(DataSubfolder(kMetronomeFolder) / PathFromUtf16(fileName));
}

UiThreadQueue* instanceUiQueue = nullptr;

}  // namespace

MetronomeEngine& MetronomeEngine::Instance() {
    // Without a queue named, the player's notifications would wait on a loop nobody runs.
    static EventLoop unusedLoop;
    static MetronomeEngine engine(instanceUiQueue ? *instanceUiQueue : unusedLoop);
    return engine;
}

void MetronomeEngine::SetInstanceUiQueue(UiThreadQueue& uiQueue) { instanceUiQueue = &uiQueue; }

std::uint32_t MetronomeEngine::PlaceholderWindow::NowMs() const { return TickCount(); }

MetronomeEngine::MetronomeEngine(UiThreadQueue& uiQueue, StoredSettings stored)
    : stored_(stored), player_(uiQueue) {
    // Until LoadSounds the slots hold the default files as they open, without levels.
    for (SoundSlot slot : {SoundSlot::kBeat, SoundSlot::kAccent, SoundSlot::kClick}) {
        soundPaths_[SlotIndex(slot)] = DefaultSoundPath(SoundSettingsOf(slot).defaultFile);
        PutSound(slot, OpenSoundFile(soundPaths_[SlotIndex(slot)]));
    }
    // The device first, so that the stored master level reaches the device that will play.
    ConfigurePlayer(ReadSoundOutConfig());
    SetVolume(StoredVolume());
}

MetronomeEngine::~MetronomeEngine() {
    // The player stops as it goes; nobody is left to hear about it.
    player_.SetListener(nullptr, 0);
    listeners_.fill(nullptr);
    KillEngineTimers();
}

bool MetronomeEngine::Attach(EngineWindow& window) {
    attachedWindow_ = &window;
    windowTimers_ = window.Timers();
    player_.SetListener(this, 0);

    const bool ok = LoadSounds();
    // The subdivision goes before the tempo: its frame counts may meet the fresh tempo of 0,
    // and SetTempo computes the final ones.
    SetMeasure(ReadSetting(kMeasureSetting));
    SetSubdivision(ReadSetting(kSubDivSetting));
    SetTempo(ReadSetting(kTempoSetting));

    StartEngineTimer(kStartupTimer, kStartupDelayMs);
    return ok;
}

void MetronomeEngine::Detach() {
    Stop();
    player_.SetListener(nullptr, 0);
    // The window keeps no timer that would call a detached engine.
    KillEngineTimers();
    windowTimers_ = nullptr;
    attachedWindow_ = &placeholderWindow_;
    listeners_.fill(nullptr);
}

bool MetronomeEngine::LoadSounds() {
    std::array<std::u16string, 3> paths;
    for (const SoundSettings& s : kSoundSettings) paths[SlotIndex(s.slot)] = DefaultSoundPath(s.defaultFile);

    RecordFile options;
    options.OpenOrCreate(DataSubfolder(kMiscFolder), kOptionsRecord);
    for (const SoundSettings& s : kSoundSettings) {
        const std::u16string chosen = options.GetText(s.recordKey);
        if (chosen.empty()) continue;
        if (OpenSoundFile(chosen)->IsUsable()) {
            paths[SlotIndex(s.slot)] = chosen;
        } else if (stored_ == StoredSettings::kWriteChanges) {
            // A user file that no longer opens is forgotten; the default takes its place. An
            // engine that stores nothing (tactivo-cli) forgets nothing either: the file may be
            // on a drive that is only unmounted for now.
            options.SetText(s.recordKey, u"");
        }
    }

    for (const SoundSettings& s : kSoundSettings) {
        const std::u16string& path = paths[SlotIndex(s.slot)];
        SourceRef sound = OpenLevelledSound(path, StoredSoundLevel(s.slot));
        if (!sound->IsUsable()) {
            // The sounds before this one stay replaced; this one and the rest keep theirs.
            options.Close();
            return false;
        }
        PutSound(s.slot, sound);
        soundPaths_[SlotIndex(s.slot)] = path;
    }
    options.Close();
    MatchSoundsToOutput();
    return true;
}

void MetronomeEngine::ReloadSoundSettings() {
    LoadSounds();
    // A beat sound at another rate keeps the tempo.
    UpdateFrameCounts();
    RestartIfPlaying();
    SetVolume(StoredVolume());
}

bool MetronomeEngine::AddListener(EngineListener* listener) {
    if (!listener) return false;
    auto end = std::find(listeners_.begin(), listeners_.begin() + kMaxListeners, nullptr);
    if (std::find(listeners_.begin(), end, listener) != end) return false;
    if (end == listeners_.begin() + kMaxListeners) return false;
    *end = listener;

    // Brought up to date directly, whatever the notify flag says.
    std::u16string name;
    const std::int32_t measure = GetMeasure(&name);
    listener->OnMeasureChanged(measure, name);
    const std::int32_t subdivision = GetSubdivision(&name);
    listener->OnSubDivChanged(subdivision, name);
    listener->OnTempoChanged(GetTempo(), GetTempoMarking());
    listener->OnVolumeChanged(ClampedMasterLevel(StoredVolume()));
    if (IsPlaying()) {
        listener->OnPlaybackStarted();
        // One that draws on the tick may want it sooner than the others did.
        StartTick();
    } else {
        listener->OnPlaybackStopped();
    }
    return true;
}

std::int32_t MetronomeEngine::GetMeasure(std::u16string* name) const {
    if (name) *name = MeasureName(rhythm_.measureIndex);
    return rhythm_.measureIndex;
}

std::int32_t MetronomeEngine::GetSubdivision(std::u16string* name) const {
    const std::int32_t index = rhythm_.subdivisions - 1;
    if (name) *name = SubdivisionName(index);
    return index;
}

std::int32_t MetronomeEngine::GetTempo() const { return rhythm_.tempo; }

std::u16string_view MetronomeEngine::GetTempoMarking() const { return TempoMarkingName(rhythm_.tempo); }

bool MetronomeEngine::SetMeasure(std::int32_t index) {
    if (static_cast<std::uint32_t>(index) >= static_cast<std::uint32_t>(kMeasureCount) ||
        index == rhythm_.measureIndex) {
        return false;
    }
    rhythm_.measureIndex = index;
    StoreSetting(kMeasureSetting, index);
    const std::u16string_view name = MeasureName(index);
    Notify([&](EngineListener& l) { l.OnMeasureChanged(index, name); });
    RestartIfPlaying();
    return true;
}

bool MetronomeEngine::SetSubdivision(std::int32_t index) {
    if (static_cast<std::uint32_t>(index) >= static_cast<std::uint32_t>(kSubdivisionCount) ||
        index == rhythm_.subdivisions - 1) {
        return false;
    }
    rhythm_.subdivisions = index + 1;
    // A fresh record's tempo of 0 becomes the slowest tempo here.
    rhythm_.UpdateFrameCounts();
    StoreSetting(kSubDivSetting, index);
    const std::u16string_view name = SubdivisionName(index);
    Notify([&](EngineListener& l) { l.OnSubDivChanged(index, name); });
    RestartIfPlaying();
    return true;
}

bool MetronomeEngine::SetTempo(std::int32_t bpm) {
    bpm = ClampTempo(bpm);
    if (bpm == rhythm_.tempo) {
        // Nothing changes, but a box showing an out-of-range number learns the clamped one.
        Notify([&](EngineListener& l) { l.OnTempoChanged(bpm, GetTempoMarking()); });
        return false;
    }
    pendingTempo_ = bpm;
    rhythm_.tempo = bpm;
    rhythm_.UpdateFrameCounts();
    StoreSetting(kTempoSetting, bpm);
    Notify([&](EngineListener& l) { l.OnTempoChanged(bpm, GetTempoMarking()); });
    RestartIfPlaying();
    return true;
}

bool MetronomeEngine::RequestTempo(std::int32_t bpm) {
    pendingTempo_ = ClampTempo(bpm);
    StartEngineTimer(kTempoEditTimer, kTempoEditDelayMs);
    return true;
}

bool MetronomeEngine::Start() {
    if (IsPlaying()) return false;
    StartPlayback(false);
    return true;
}

void MetronomeEngine::StartPlayback(bool afterChange) {
    skipCountIn_ = afterChange;
    // Read again each time, so that a device chosen in the options plays from the next start.
    ConfigurePlayer(OutputConfig());
    MatchSoundsToOutput();
    // The master level belongs to whichever device plays, also one chosen since it was applied.
    if (OutputKindPlays(deviceKind_)) player_.Device().SetDeviceVolume(appliedLevel_);
    channel_ = std::make_shared<PracticeChannel>();
    // The click sound stands by as the second voice even while none plays, so that turning a
    // polyrhythm on while playing takes effect at the next bar instead of a restart.
    playingWithPoly_ = !song_;
    playingPolySound_ = polySound_ ? polySound_->get() : nullptr;
    // A refused source or device shows as no OnPlayStarted; nothing else to do here.
    player_.Start(NewClickTrack(channel_));
}

SourceRef MetronomeEngine::NewClickTrack(std::shared_ptr<PracticeChannel> channel) const {
    std::optional<SourceRef> poly;
    if (!song_) {
        poly = polySound_ ? *polySound_
                          : OpenLevelledSound(SoundPath(SoundSlot::kClick), StoredSoundLevel(SoundSlot::kClick));
        // A voice that only stands by must not silence the track when its file cannot be read.
        if (practice_.polyClicks == 0 && !(*poly)->IsUsable()) poly.reset();
        // The second voice plays at the output's rate like the rhythm's own sounds.
        if (poly && matchedRate_) poly = SoundAtOutputRate(*poly, *matchedRate_);
    }
    // Copies, for the player's thread: the bars afresh, as a transport that moves asks for them.
    LClickTrackSource::ScheduleMaker remake = [song = song_, rhythm = PlayedRhythm(), practice = ScheduledPractice(),
                                               channel] { return BuildSchedule(song, rhythm, practice, true, channel); };
    auto track = std::make_unique<LClickTrackSource>(rhythm_, MakeSchedule(channel), poly, std::move(remake));
    track->SetBeatMapMaker([song = song_, rhythm = PlayedRhythm(), practice = ScheduledPractice(), skip = skipCountIn_] {
        return LayPlayedBeatMap(song, rhythm, practice, skip);
    });
    return SourceRef(std::move(track));
}

std::shared_ptr<const BeatMap> MetronomeEngine::MakeBeatMap() const {
    return LayPlayedBeatMap(song_, PlayedRhythm(), ScheduledPractice(), skipCountIn_);
}

std::shared_ptr<const BeatMap> MetronomeEngine::LayPlayedBeatMap(const SongMaker& song, const ScheduleRhythm& rhythm,
                                                                 const PracticeOptions& practice, bool skipCountIn) {
    if (song) {
        const std::unique_ptr<BarSchedule> bars = song(rhythm.sampleRate, skipCountIn, SongCopy::kLooksAhead);
        return bars ? LayBeatMap(*bars, std::nullopt) : nullptr;
    }
    PracticeSchedule bars(rhythm, practice, true);
    return LayBeatMap(bars, PracticeSteadyBeats(rhythm, practice));
}

bool MetronomeEngine::PublishedBeatsChange() const {
    const std::shared_ptr<const BeatMap> published = player_.Device().PublishedBeatMap();
    if (!published) return false;
    const std::shared_ptr<const BeatMap> now = MakeBeatMap();
    return !now || !(*now == *published);
}

PracticeOptions MetronomeEngine::ScheduledPractice() const {
    PracticeOptions options = practice_;
    if (ReadSetting(kExactTempoSetting)) options.exactTempo = true;
    return options;
}

std::unique_ptr<BarSchedule> MetronomeEngine::MakeSchedule(std::shared_ptr<PracticeChannel> channel) const {
    // A track that follows a transport plays from its first bar at the transport's frame 0.
    const bool skipCountIn = skipCountIn_ || player_.Device().FollowsTransport();
    return BuildSchedule(song_, PlayedRhythm(), ScheduledPractice(), skipCountIn, std::move(channel));
}

ScheduleRhythm MetronomeEngine::PlayedRhythm() const {
    return ScheduleRhythm{rhythm_.beatSound->SampleRate(), rhythm_.tempo, rhythm_.measureIndex, rhythm_.subdivisions,
                          rhythm_.samplesPerClick};
}

std::unique_ptr<BarSchedule> MetronomeEngine::BuildSchedule(const SongMaker& song, const ScheduleRhythm& rhythm,
                                                            const PracticeOptions& practice, bool skipCountIn,
                                                            std::shared_ptr<PracticeChannel> channel) {
    std::unique_ptr<BarSchedule> bars;
    if (song) {
        bars = song(rhythm.sampleRate, skipCountIn, SongCopy::kPlays);
    } else {
        bars = std::make_unique<PracticeSchedule>(rhythm, practice, skipCountIn, channel);
    }
    // Whatever plays, the display hears of its bars the same way.
    if (!bars || !channel) return bars;
    return std::make_unique<ToldSchedule>(std::move(bars), std::move(channel));
}

void MetronomeEngine::SetSong(SongMaker maker) {
    song_ = std::move(maker);
    if (!IsPlaying()) return;
    Stop();
    StartPlayback(false);
}

void MetronomeEngine::SetPractice(const PracticeOptions& options, std::optional<SourceRef> polySound) {
    practice_ = options;
    polySound_ = std::move(polySound);
    if (!IsPlaying()) return;
    const LSoundSource* wantedPoly = polySound_ ? polySound_->get() : nullptr;
    const bool voiceFits = practice_.polyClicks == 0 || (playingWithPoly_ && wantedPoly == playingPolySound_);
    // An output that publishes the bars has them from the track it opened with: bars that
    // would change there need a new track.
    if (channel_ && voiceFits && !PublishedBeatsChange()) {
        channel_->Offer(ScheduledPractice());
        return;
    }
    // The track's second voice is fixed when it is made; the count-in has been heard already.
    Stop();
    StartPlayback(true);
}

std::optional<PlayingBar> MetronomeEngine::PlayingPracticeBar() const {
    const std::optional<std::int64_t> frame = HeardFrame();
    if (!frame || !channel_) return std::nullopt;
    return channel_->BarAt(*frame);
}

bool MetronomeEngine::WaitsForTransport() const { return IsPlaying() && !player_.TransportPlays(); }

bool MetronomeEngine::FollowsTransport() const { return IsPlaying() && player_.Device().FollowsTransport(); }

std::optional<std::int64_t> MetronomeEngine::HeardFrame() const {
    if (!IsPlaying() || WaitsForTransport()) return std::nullopt;
    const std::int32_t sinceStartMs = static_cast<std::int32_t>(attachedWindow_->NowMs() - GetPlaybackStartTime());
    if (sinceStartMs < 0) return std::nullopt;
    constexpr std::int64_t kMsPerSecond = 1000;
    return sinceStartMs * std::int64_t{rhythm_.beatSound->SampleRate()} / kMsPerSecond;
}

bool MetronomeEngine::Stop() {
    if (!IsPlaying()) return false;
    player_.Stop();
    return true;
}

bool MetronomeEngine::IsPlaying() const { return player_.IsPlaying(); }

std::u16string MetronomeEngine::OutputDeviceName() const {
    const SoundOutConfig& config = player_.Device().Config();
    // A named device that has gone plays through the default one.
    if (OutputKindPlays(config.kind) && config.displayName.empty()) {
        return std::u16string(kDefaultPlaybackDevice);
    }
    return config.deviceName;
}

std::uint32_t MetronomeEngine::GetPlaybackStartTime() const {
    // The device learns its latency once it plays, so a display may see it grow at first.
    if (IsPlaying()) outputLatencyMs_ = player_.OutputLatencyMs();
    return playbackStartTimeMs_ + static_cast<std::uint32_t>(outputLatencyMs_);
}

void MetronomeEngine::RestartIfPlaying() {
    if (!IsPlaying()) return;
    Stop();
    // The trainers start afresh at the new rhythm; the count-in has been heard already.
    StartPlayback(true);
}

bool MetronomeEngine::SetVolume(std::int32_t level) {
    return ApplyVolume(ClampedMasterLevel(level));
}

bool MetronomeEngine::ApplyVolume(const std::int8_t& level) {
    appliedLevel_ = level;
    if (OutputKindPlays(deviceKind_)) player_.Device().SetDeviceVolume(level);
    StoreSetting(kVolumeSetting, level);
    Notify([&](EngineListener& l) { l.OnVolumeChanged(level); });
    return true;
}

void MetronomeEngine::OnTimer(std::uint32_t id) {
    switch (id) {
        case kTickTimer:
            Notify([](EngineListener& l) { l.OnTick(); });
            if (IsPlaying()) {
                if (TicksBetween(playbackStartTimeMs_, attachedWindow_->NowMs()) > kLongPlayMs) {
                    Notify([](EngineListener& l) { l.OnLongPlay(); });
                }
                StartTick();
            } else {
                // The player stopped by itself since the last tick.
                Notify([](EngineListener& l) { l.OnPlaybackStopped(); });
            }
            break;
        case kTempoEditTimer:
            SetTempo(pendingTempo_);
            break;
        case kStartupTimer:
            Notify([](EngineListener& l) { l.OnStartupDelayElapsed(); });
            break;
        default:
            break;
    }
}

const std::u16string& MetronomeEngine::SoundPath(SoundSlot slot) const {
    return soundPaths_[SlotIndex(slot)];
}

void MetronomeEngine::SetSound(SoundSlot slot, const SourceRef& sound) { PutSound(slot, sound); }

void MetronomeEngine::UpdateFrameCounts() {
    MatchSoundsToOutput();
    rhythm_.UpdateFrameCounts();
}

void MetronomeEngine::OverrideResampleSounds(std::optional<bool> resample) {
    resampleOverride_ = resample;
}

OutputRate MetronomeEngine::ChosenOutputRate() const {
    const bool resample = resampleOverride_ ? *resampleOverride_ : ReadSetting(kResampleSoundsSetting) != 0;
    return ChooseOutputRate(loadedSounds_[SlotIndex(SoundSlot::kBeat)]->SampleRate(),
                            player_.Device().FixedSampleRate(), resample);
}

void MetronomeEngine::PutSound(SoundSlot slot, const SourceRef& sound) {
    loadedSounds_[SlotIndex(slot)] = sound;
    rhythm_.Sound(slot) = sound;
    matchedRate_.reset();
}

void MetronomeEngine::MatchSoundsToOutput() {
    const OutputRate output = ChosenOutputRate();
    if (matchedRate_ == output) return;
    for (SoundSlot slot : {SoundSlot::kBeat, SoundSlot::kAccent, SoundSlot::kClick}) {
        rhythm_.Sound(slot) = SoundAtOutputRate(loadedSounds_[SlotIndex(slot)], output);
    }
    matchedRate_ = output;
    // The grid is laid at the rate the output plays.
    rhythm_.UpdateFrameCounts();
}

void MetronomeEngine::OverrideOutputDevice(std::optional<SoundOutConfig> config) {
    outputOverride_ = std::move(config);
}

void MetronomeEngine::OnPlayStarted(std::int32_t /*cookie*/) {
    Notify([](EngineListener& l) { l.OnPlaybackStarted(); });
    playbackStartTimeMs_ = attachedWindow_->NowMs();
    outputLatencyMs_ = 0;
    StartTick();
}

void MetronomeEngine::OnTransportMoved(std::int32_t /*cookie*/) {
    Notify([](EngineListener& l) { l.OnTransportMoved(); });
    StartTick();
}

void MetronomeEngine::OnPlayStopped(std::int32_t /*cookie*/) {
    Notify([](EngineListener& l) { l.OnPlaybackStopped(); });
}

template <class Call>
void MetronomeEngine::Notify(Call call) {
    // By index and up to the first empty entry: a listener may register another while called.
    for (std::size_t i = 0; i < kMaxListeners && listeners_[i]; ++i) call(*listeners_[i]);
}

void MetronomeEngine::StartEngineTimer(std::uint32_t id, std::int32_t intervalMs) {
    if (!windowTimers_) return;
    // One-shot: the host forgets the timer as it fires, and the engine starts it again.
    windowTimers_->StartTimer(id, intervalMs, [this, id] { OnTimer(id); });
}

void MetronomeEngine::StartTick() {
    const bool anyDrawsOnTick = std::any_of(listeners_.begin(), listeners_.begin() + kMaxListeners,
                                            [](const EngineListener* l) { return l && l->DrawsOnTick(); });
    if (anyDrawsOnTick) return StartEngineTimer(kTickTimer, kTickIntervalMs);
    // Nobody draws on it: the tick is left for OnLongPlay, which it brings once.
    const std::uint32_t playedMs = TicksBetween(playbackStartTimeMs_, attachedWindow_->NowMs());
    if (playedMs > kLongPlayMs) {
        if (windowTimers_) windowTimers_->KillTimer(kTickTimer);
        return;
    }
    StartEngineTimer(kTickTimer, static_cast<std::int32_t>(kLongPlayMs + 1 - playedMs));
}

void MetronomeEngine::KillEngineTimers() {
    if (!windowTimers_) return;
    for (std::uint32_t id : {kTickTimer, kTempoEditTimer, kStartupTimer}) windowTimers_->KillTimer(id);
}

void MetronomeEngine::StoreSetting(const IntSetting& setting, std::int32_t value) {
    if (stored_ == StoredSettings::kWriteChanges) WriteSetting(setting, value);
}

void MetronomeEngine::ConfigurePlayer(const SoundOutConfig& config) {
    deviceKind_ = config.kind;
    player_.Configure(config);
}

SoundOutConfig MetronomeEngine::OutputConfig() const {
    return outputOverride_ ? *outputOverride_ : ReadSoundOutConfig();
}

std::int32_t MetronomeEngine::StoredVolume() const {
    return ReadSetting(kVolumeSetting);
}

}  // namespace tactivo

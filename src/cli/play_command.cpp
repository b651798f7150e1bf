#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>

#include "audio/jack_midi_out.h"
#include "audio/jack_wave_out.h"
#include "audio/output_device.h"
#include "audio/silent_wave_out.h"
#include "base/ascii_case.h"
#include "base/text_encoding.h"
#include "cli/beat_display.h"
#include "cli/cli_status.h"
#include "cli/commands.h"
#include "cli/engine_session.h"
#include "cli/song_request.h"
#include "cli/terminal.h"
#include "engine/rhythm_tables.h"
#include "engine/tap_tempo.h"

namespace tactivo::cli {
namespace {

// tactivo-cli's own timer on the loop the engine shares; the engine's ids start at 1000.
constexpr std::uint32_t kEndTimer = 2;
constexpr std::uint32_t kSongEndTimer = 3;

// Page Down and Page Up as a terminal sends them (ESC [ 6 ~ and ESC [ 5 ~), as page-turner
// pedals do: +1 and -1 once the sequence is complete.
class PageKeys {
public:
    std::optional<int> Take(char key) {
        const std::size_t at = seen_.size();
        seen_ += key;
        if ((at == 0 && key != '\x1b') || (at == 1 && key != '[') || (at == 2 && key != '5' && key != '6') ||
            (at == 3 && key != '~')) {
            seen_.clear();
            return std::nullopt;
        }
        if (at < 3) return std::nullopt;
        const int step = seen_[2] == '6' ? +1 : -1;
        seen_.clear();
        return step;
    }
    bool Pending() const { return !seen_.empty(); }

private:
    std::string seen_;
};

// Whether a name typed for --device means the device: as 'devices' prints it ("[MME] Silent
// Output") or as the Options window shows it ("Silent Output"), in any capitals of A-Z.
bool NamesDevice(std::u16string_view typed, std::u16string_view device) {
    return EqualsIgnoringAsciiCase(typed, device) || EqualsIgnoringAsciiCase(typed, SoundOutSettingText(device));
}

// The device configuration for a typed name; nothing when no device has that name.
std::optional<SoundOutConfig> ConfigForDevice(const std::string& wanted) {
    const std::u16string name = Utf16FromUtf8(wanted);
    for (const std::u16string& device : SoundOutDeviceList()) {
        if (NamesDevice(name, device)) return BuildSoundOutConfig(device, OutputKind::kSystem);
    }
    return std::nullopt;
}

// Whether the device named on the command line, or else the stored choice, is Silent Output,
// which plays without the system's devices.
bool PlaysOnSilentOutput(const CommandLine& line) {
    const std::u16string silent = Utf16FromUtf8(kSilentOutputName);
    if (line.deviceName) return NamesDevice(Utf16FromUtf8(*line.deviceName), silent);
    const std::u16string stored = ReadSetting(kSoundOutDeviceSetting);
    return OutputKindOfSetting(stored) == OutputKind::kSystem && SoundOutNameOfSetting(stored) == silent;
}

// Whether the device named on the command line, or else the stored choice, is the JACK server.
bool PlaysOnJack(const CommandLine& line) {
    const std::u16string jack = Utf16FromUtf8(kJackDeviceName);
    if (line.deviceName) return NamesDevice(Utf16FromUtf8(*line.deviceName), jack);
    const std::u16string stored = ReadSetting(kSoundOutDeviceSetting);
    return OutputKindOfSetting(stored) == OutputKind::kSystem &&
           (NamesDevice(stored, jack) || NamesDevice(SoundOutNameOfSetting(stored), jack));
}

// The first option given that only a JACK client takes, or null.
const char* JackOnlyOption(const CommandLine& line) {
    if (line.jackName) return "--jack-name";
    if (line.jackConnect) return "--jack-connect";
    if (line.jackTransport) return "--jack-transport";
    if (line.jackMaster) return "--jack-master";
    if (line.midi) return "--midi";
    if (line.midiConnect) return "--midi-connect";
    return nullptr;
}

// Keys and stop signals, handled when the event loop's wait sees their descriptors readable;
// between them the loop sleeps. Without a terminal on standard input only signals are watched.
class PlayControl {
public:
    PlayControl(EngineSession& session, KeyReader& keys, StopSignals& signals, JobSignals& jobs,
                BeatDisplay& display, SongControl* song)
        : session_(session), keys_(keys), signals_(signals), jobs_(jobs), display_(display), song_(song) {
        EventLoop& loop = session_.loop();
        if (signals_.Fd() >= 0) {
            loop.Watch(signals_.Fd(), [this] {
                if (signals_.Received()) session_.loop().Quit();
            });
        }
        if (jobs_.Fd() >= 0) loop.Watch(jobs_.Fd(), [this] { OnJobSignals(); });
        if (keys_.IsInteractive()) loop.Watch(STDIN_FILENO, [this] { OnKeysWaiting(); });
        session_.engine().AddListener(&watch_);
    }
    ~PlayControl() {
        session_.loop().Unwatch(STDIN_FILENO);
        session_.loop().Unwatch(jobs_.Fd());
        session_.loop().Unwatch(signals_.Fd());
    }
    PlayControl(const PlayControl&) = delete;
    PlayControl& operator=(const PlayControl&) = delete;

private:
    void OnJobSignals() {
        for (JobSignals::Event event; (event = jobs_.Next()) != JobSignals::Event::kNone;) {
            switch (event) {
                case JobSignals::Event::kSuspend:
                    display_.LeaveLine();
                    keys_.Release();
                    JobSignals::Suspend();
                    break;
                case JobSignals::Event::kContinue:
                    keys_.Retake();
                    display_.FitTo(TerminalColumns());
                    display_.Redraw();
                    break;
                case JobSignals::Event::kResize:
                    display_.FitTo(TerminalColumns());
                    break;
                case JobSignals::Event::kNone:
                    break;
            }
        }
    }

    void OnKeysWaiting() {
        while (const std::optional<char> key = keys_.Poll()) {
            if (!OnKey(*key)) return session_.loop().Quit();
        }
        // A terminal that went away never turns quiet again; signals still stop the player.
        if (keys_.Ended()) session_.loop().Unwatch(STDIN_FILENO);
    }

    // False for the key that quits.
    bool OnKey(char key) {
        MetronomeEngine& engine = session_.engine();
        if (const std::optional<int> step = pageKeys_.Take(key)) {
            if (song_) song_->Step(*step);
            return true;
        }
        if (pageKeys_.Pending()) return true;  // within an escape sequence
        switch (key) {
            case '+':
            case '=':
                return ChangeTempo(+1);
            case '-':
            case '_':
                return ChangeTempo(-1);
            case ' ':
                if (engine.IsPlaying()) {
                    engine.Stop();
                } else {
                    engine.Start();
                }
                return true;
            case 't':
            case 'T':
                if (const std::optional<std::int32_t> bpm = taps_.Tap(session_.window().NowMs())) {
                    requestedBpm_ = ClampTempo(*bpm);
                    engine.RequestTempo(*requestedBpm_);
                }
                return true;
            case 'n':
            case 'N':
                if (song_) song_->Step(+1);
                return true;
            case 'p':
            case 'P':
                if (song_) song_->Step(-1);
                return true;
            case 'q':
            case 'Q':
                return false;
            default:
                return true;
        }
    }

    bool ChangeTempo(int step) {
        MetronomeEngine& engine = session_.engine();
        if (engine.PlaysSong()) return true;  // the song gives the tempo
        // Keys pressed faster than the tempo is applied build on the tempo asked for last.
        if (!requestedBpm_ || engine.GetTempo() == *requestedBpm_) requestedBpm_ = engine.GetTempo();
        requestedBpm_ = ClampTempo(*requestedBpm_ + step);
        engine.RequestTempo(*requestedBpm_);
        return true;
    }

    // A device that went for good ends the run.
    class DeviceWatch : public EngineListener {
    public:
        explicit DeviceWatch(EngineSession& session) : session_(session) {}
        void OnPlaybackStopped() override {
            if (!session_.engine().OutputFailure().empty()) session_.loop().Quit();
        }

    private:
        EngineSession& session_;
    };

    EngineSession& session_;
    DeviceWatch watch_{session_};
    KeyReader& keys_;
    StopSignals& signals_;
    JobSignals& jobs_;
    BeatDisplay& display_;
    SongControl* song_;  // null unless a song plays
    PageKeys pageKeys_;
    std::optional<std::int32_t> requestedBpm_;
    TapTempo taps_;
};

// A song that ends by itself ends play once its last frame has been heard.
void WatchSongEnd(EngineSession& session, const SongControl& song) {
    constexpr std::int32_t kCheckMs = 100;
    session.loop().StartTimer(kSongEndTimer, kCheckMs, [&session, &song] {
        if (song.Ended()) return session.loop().Quit();
        WatchSongEnd(session, song);
    });
}

}  // namespace

int RunPlay(const CommandLine& line) {
    // Before the session, so that every thread the engine starts inherits the blocked signals.
    StopSignals signals;
    JobSignals jobs;
    // Listing the system's devices would load the sound system's configuration and plug-ins,
    // most of the start-up's work, for a device that needs none of it.
    SilentOutputLayer silentOnly;
    std::optional<ScopedWaveOutLayer> silentLayer;
    if (PlaysOnSilentOutput(line)) silentLayer.emplace(silentOnly);
    // A device that does not exist is a wrong command line, found before any work is done.
    const auto noSuchDevice = [](const std::string& name) {
        return Report(kExitBadInput, "no output device '" + name + "' (run 'tactivo-cli devices' to list them)");
    };
    std::optional<SoundOutConfig> named;
    if (line.deviceName) {
        named = ConfigForDevice(*line.deviceName);
        if (!named) return noSuchDevice(*line.deviceName);
    }
    // These are the JACK client's: on another device they would do nothing.
    if (const char* option = JackOnlyOption(line); option != nullptr && !PlaysOnJack(line)) {
        return Report(kExitBadInput, std::string(option) + " plays only on '" +
                                         kJackDeviceName + "' (choose it with --device)");
    }
    std::optional<SoundOutConfig> fallback;
    if (line.fallbackDeviceName) {
        fallback = ConfigForDevice(*line.fallbackDeviceName);
        if (!fallback) return noSuchDevice(*line.fallbackDeviceName);
    }
    EngineSession session;
    if (const int status = session.Begin(line.run, "playing"); status != kExitOk) return status;
    std::shared_ptr<const Song> song;
    if (const int status = StartSong(line, session, song); status != kExitOk) return status;
    MetronomeEngine& engine = session.engine();
    OverrideJackOptions(line.jackName, line.jackConnect);
    OverrideJackTransport(line.jackTransport ? std::optional<bool>(true) : std::nullopt);
    OverrideJackMaster(line.jackMaster ? std::optional<bool>(true) : std::nullopt);
    OverrideJackMidi(line.midi ? std::optional<bool>(true) : std::nullopt, line.midiConnect);

    std::string deviceText;
    if (named) {
        deviceText = *line.deviceName;
        engine.OverrideOutputDevice(std::move(named));
    } else {
        const SoundOutConfig stored = ReadSoundOutConfig();
        deviceText = Utf8FromUtf16(stored.displayName.empty() ? SoundOutSettingText(kDefaultPlaybackDevice)
                                                              : stored.displayName);
    }

    engine.Start();
    if (!engine.IsPlaying() && fallback) {
        const bool silent = NamesDevice(Utf16FromUtf8(*line.fallbackDeviceName), Utf16FromUtf8(kSilentOutputName));
        Report(kExitOk, "cannot open output device '" + deviceText + "'; playing on '" + *line.fallbackDeviceName +
                            "' instead" + (silent ? " (no sound; the beat display runs)" : ""));
        deviceText = *line.fallbackDeviceName;
        engine.OverrideOutputDevice(std::move(fallback));
        engine.Start();
    }
    if (!engine.IsPlaying()) {
        const std::string said = TakeJackMessages();
        return Report(kExitFailed, "cannot open output device '" + deviceText +
                                       "' (run 'tactivo-cli devices' to list the others)" +
                                       (said.empty() ? "" : ": " + said));
    }
    if (line.jackMaster && !engine.OutputPublishesBeats()) {
        // Playing on a fallback device, or a server that said no: the click plays on regardless.
        const std::string said = TakeJackMessages();
        Report(kExitOk, "not the JACK timebase master" + (said.empty() ? std::string() : ": " + said) +
                            "; playing on without publishing the bars");
    }
    // Registered once playing, so the first line already shows the first beat.
    BeatDisplay display(engine, session.window(), ::isatty(STDOUT_FILENO) != 0);
    std::optional<SongControl> songControl;
    if (song) {
        songControl.emplace(engine, session.loop(), song, [&engine] { return engine.HeardFrame().value_or(0); });
        display.SetSongLine([&songControl](std::int64_t) { return Utf8FromUtf16(songControl->Status()); });
        WatchSongEnd(session, *songControl);
    }
    display.FitTo(TerminalColumns());
    engine.AddListener(&display);
    const ScopedDisplayPacer paced(session.window(), display);
    KeyReader keys;

    const PlayControl control(session, keys, signals, jobs, display, songControl ? &*songControl : nullptr);
    if (line.seconds) {
        const std::uint64_t ms = std::min<std::uint64_t>(line.seconds->Milliseconds(),
                                                         std::numeric_limits<std::int32_t>::max());
        session.loop().StartTimer(kEndTimer, static_cast<std::int32_t>(ms), [&] { session.loop().Quit(); });
    }
    session.loop().Run();

    engine.Stop();
    if (const std::uint64_t underruns = engine.OutputUnderruns()) {
        std::fprintf(stderr, "tactivo-cli: %llu underruns: periods the output played as silence\n",
                     static_cast<unsigned long long>(underruns));
    }
    if (const std::string failure = engine.OutputFailure(); !failure.empty()) {
        return Report(kExitFailed, "playback stopped: " + failure);
    }
    return kExitOk;
}

}  // namespace tactivo::cli

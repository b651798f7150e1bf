#include <unistd.h>

#include <algorithm>
#include <limits>
#include <optional>

#include "audio/output_device.h"
#include "base/text_encoding.h"
#include "cli/beat_display.h"
#include "cli/cli_status.h"
#include "cli/commands.h"
#include "cli/engine_session.h"
#include "cli/terminal.h"
#include "engine/rhythm_tables.h"

namespace tactivo::cli {
namespace {

// tactivo-cli's own timers on the loop the engine shares; the engine's ids start at 1000.
constexpr std::uint32_t kPollTimer = 1;
constexpr std::uint32_t kEndTimer = 2;
// How often keys and signals are looked at.
constexpr std::int32_t kPollIntervalMs = 20;

// The device configuration for a name as 'devices' prints it ("[MME] Silent Output"), or as
// the bare device name; nothing when no device has that name.
std::optional<SoundOutConfig> ConfigForDevice(const std::string& wanted) {
    const std::u16string name = Utf16FromUtf8(wanted);
    for (const std::u16string& device : SoundOutDeviceList()) {
        if (SoundOutSettingText(device) == name || device == name) {
            return BuildSoundOutConfig(device, kSoundOutMme);
        }
    }
    return std::nullopt;
}

// Keys and signals, looked at on a short timer of the event loop.
class PlayControl {
public:
    PlayControl(EngineSession& session, KeyReader& keys) : session_(session), keys_(keys) {}

    void Poll() {
        if (StopSignalReceived()) return session_.loop().Quit();
        while (const std::optional<char> key = keys_.Poll()) {
            if (!OnKey(*key)) return session_.loop().Quit();
        }
        session_.loop().StartTimer(kPollTimer, kPollIntervalMs, [this] { Poll(); });
    }

private:
    // False for the key that quits.
    bool OnKey(char key) {
        MetronomeEngine& engine = session_.engine();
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
            case 'q':
            case 'Q':
                return false;
            default:
                return true;
        }
    }

    bool ChangeTempo(int step) {
        MetronomeEngine& engine = session_.engine();
        // Keys pressed faster than the tempo is applied build on the tempo asked for last.
        if (!requestedBpm_ || engine.GetTempo() == *requestedBpm_) requestedBpm_ = engine.GetTempo();
        requestedBpm_ = ClampTempo(*requestedBpm_ + step);
        engine.RequestTempo(*requestedBpm_);
        return true;
    }

    EngineSession& session_;
    KeyReader& keys_;
    std::optional<std::int32_t> requestedBpm_;
};

}  // namespace

int RunPlay(const CommandLine& line) {
    EngineSession session;
    if (const int status = session.Begin(line.run); status != kExitOk) return status;
    MetronomeEngine& engine = session.engine();

    std::string deviceText;
    if (line.deviceName) {
        std::optional<SoundOutConfig> config = ConfigForDevice(*line.deviceName);
        if (!config) {
            return Report(kExitFailed, "no output device '" + *line.deviceName +
                                           "' (run 'tactivo-cli devices' to list them)");
        }
        deviceText = *line.deviceName;
        engine.OverrideOutputDevice(std::move(config));
    } else {
        const SoundOutConfig stored = ReadSoundOutConfig();
        deviceText = Utf8FromUtf16(stored.displayName.empty() ? SoundOutSettingText(kDefaultPlaybackDevice)
                                                              : stored.displayName);
    }

    InstallStopSignalHandlers();
    engine.Start();
    if (!engine.IsPlaying()) {
        return Report(kExitFailed, "cannot open output device '" + deviceText +
                                       "' (run 'tactivo-cli devices' to list the others)");
    }
    // Registered once playing, so the first line already shows the first beat.
    BeatDisplay display(engine, session.window(), ::isatty(STDOUT_FILENO) != 0);
    engine.AddListener(&display);
    KeyReader keys;

    PlayControl control(session, keys);
    control.Poll();
    if (line.seconds) {
        const std::uint64_t ms = std::min<std::uint64_t>(line.seconds->Milliseconds(),
                                                         std::numeric_limits<std::int32_t>::max());
        session.loop().StartTimer(kEndTimer, static_cast<std::int32_t>(ms), [&] { session.loop().Quit(); });
    }
    session.loop().Run();

    engine.Stop();
    return kExitOk;
}

}  // namespace tactivo::cli

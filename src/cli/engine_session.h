#pragma once

#include <optional>

#include "engine/practice_setup.h"

#include <string>
#include <string_view>

#include "base/event_loop.h"
#include "cli/command_line.h"
#include "cli/display_window.h"
#include "engine/metronome_engine.h"

namespace tactivo::cli {

// The engine as the desktop program would find it after attaching, on tactivo-cli's own event
// loop, with the run options on top. Nothing it does is stored; it detaches when it goes.
class EngineSession {
public:
    EngineSession();
    ~EngineSession();
    EngineSession(const EngineSession&) = delete;
    EngineSession& operator=(const EngineSession&) = delete;

    // Attaches and applies the options. Returns an exit status; on failure the message has
    // been printed. `doing` ("playing", "rendering") words the warning about a tempo kept in range.
    int Begin(const RunOptions& options, std::string_view doing);

    MetronomeEngine& engine() { return engine_; }
    EventLoop& loop() { return loop_; }
    DisplayWindow& window() { return window_; }

private:
    int ApplySound(SoundSlot slot, const SoundOption& option, std::string_view optionName);
    int ApplyPractice(const RunOptions& options);

    // The terminal's line changes a few times a second: the engine's display timers need not
    // run more often than this.
    static constexpr std::int32_t kDisplayTimerMs = 50;

    EventLoop loop_;
    DisplayWindow window_{loop_, kDisplayTimerMs};
    MetronomeEngine engine_{loop_, StoredSettings::kLeaveUnchanged};
    bool attached_ = false;
    std::optional<PracticeSetup> presetPractice_;  // of --preset, when it keeps one
};

}  // namespace tactivo::cli

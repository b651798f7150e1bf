#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/rhythm_state.h"

namespace tactivo::cli {

enum class Command { kNone, kRender, kPlay, kSoundInfo, kDevices };

// A non-negative decimal number of seconds, kept exact so that S x rate rounds down truly.
struct Seconds {
    std::uint64_t whole = 0;
    std::uint64_t fraction = 0;     // digits after the point, as an integer
    std::uint64_t fractionScale = 1;  // 10 ^ number of those digits
    std::string text;                 // as typed, for messages

    // floor(seconds x rate); saturates instead of overflowing.
    std::uint64_t FramesAt(std::int32_t rateHz) const;
    std::uint64_t Milliseconds() const { return FramesAt(1000); }
};

// --accent FILE and --accent-level DB, and the same for the beat and the click.
struct SoundOption {
    std::optional<std::string> file;
    std::optional<std::int32_t> levelDb;  // within kMinSoundLevelDb..kMaxSoundLevelDb
};

// Rhythm and sound options, each applied on top of the attached engine for this run only.
struct RunOptions {
    std::optional<std::int32_t> tempoBpm;
    std::optional<std::string> measureName;
    std::optional<std::string> subdivisionName;
    SoundOption accent;
    SoundOption beat;
    SoundOption click;

    SoundOption& Sound(SoundSlot slot);
    const SoundOption& Sound(SoundSlot slot) const;
};

struct CommandLine {
    Command command = Command::kNone;
    bool help = false;  // --help: of the command, or of the program when there is none
    RunOptions run;
    std::string outputPath;                 // render
    std::optional<std::uint64_t> frames;    // render
    std::optional<Seconds> seconds;         // render, play
    std::optional<std::string> deviceName;  // play
    std::string soundFile;                  // sound-info
};

// Either a command line or the one-line message that says what was wrong with it.
struct ParseResult {
    CommandLine line;
    std::string error;
    bool ok() const { return error.empty(); }
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);

// Text of --help, for a command or (kNone) for the program.
std::string UsageText(Command command);

// "render", "play", ...: the word the user types.
const char* CommandName(Command command);

}  // namespace tactivo::cli

#include "cli/command_line.h"

#include <charconv>
#include <limits>
#include <string_view>

#include "engine/levelled_sound.h"

namespace tactivo::cli {
namespace {

constexpr std::uint64_t kMaxWholeSeconds = 1'000'000'000;
constexpr int kMaxFractionDigits = 9;

// Which commands take an option.
enum Takes : unsigned {
    kRenderTakes = 1u << 0,
    kPlayTakes = 1u << 1,
    kRunTakes = kRenderTakes | kPlayTakes,
};

enum class Option {
    kTempo, kMeasure, kSubdiv, kAccent, kBeat, kClick, kAccentLevel, kBeatLevel, kClickLevel,
    kOutput, kFrames, kSeconds, kDevice,
};

struct OptionInfo {
    std::string_view name;
    Option option;
    unsigned takes;
};

constexpr OptionInfo kOptions[] = {
    {"--tempo", Option::kTempo, kRunTakes},
    {"--measure", Option::kMeasure, kRunTakes},
    {"--subdiv", Option::kSubdiv, kRunTakes},
    {"--accent", Option::kAccent, kRunTakes},
    {"--beat", Option::kBeat, kRunTakes},
    {"--click", Option::kClick, kRunTakes},
    {"--accent-level", Option::kAccentLevel, kRunTakes},
    {"--beat-level", Option::kBeatLevel, kRunTakes},
    {"--click-level", Option::kClickLevel, kRunTakes},
    {"--output", Option::kOutput, kRenderTakes},
    {"--frames", Option::kFrames, kRenderTakes},
    {"--seconds", Option::kSeconds, kRunTakes},
    {"--device", Option::kDevice, kPlayTakes},
};

struct CommandInfo {
    std::string_view name;
    Command command;
    unsigned takes;  // 0: no options
};

constexpr CommandInfo kCommands[] = {
    {"render", Command::kRender, kRenderTakes},
    {"play", Command::kPlay, kPlayTakes},
    {"sound-info", Command::kSoundInfo, 0},
    {"devices", Command::kDevices, 0},
};

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// "-36..+12"
std::string LevelRangeText() {
    return std::to_string(kMinSoundLevelDb) + "..+" + std::to_string(kMaxSoundLevelDb);
}

bool IsHelp(std::string_view arg) { return arg == "--help" || arg == "-h"; }

template <class Int>
bool ParseInteger(std::string_view text, Int& value) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

enum class SecondsParse { kOk, kMalformed, kTooLong };

SecondsParse ParseSeconds(std::string_view text, Seconds& value) {
    const auto point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (whole.empty() && fraction.empty()) return SecondsParse::kMalformed;
    if (fraction.size() > kMaxFractionDigits) return SecondsParse::kMalformed;
    Seconds parsed;
    bool tooLong = false;
    for (char c : whole) {
        if (c < '0' || c > '9') return SecondsParse::kMalformed;
        if (tooLong) continue;  // keep checking the digits, so "9999999999x" is malformed
        parsed.whole = parsed.whole * 10 + static_cast<unsigned>(c - '0');
        tooLong = parsed.whole > kMaxWholeSeconds;
    }
    for (char c : fraction) {
        if (c < '0' || c > '9') return SecondsParse::kMalformed;
        parsed.fraction = parsed.fraction * 10 + static_cast<unsigned>(c - '0');
        parsed.fractionScale *= 10;
    }
    if (tooLong) return SecondsParse::kTooLong;
    parsed.text = std::string(text);
    value = parsed;
    return SecondsParse::kOk;
}

class Parser {
public:
    explicit Parser(const std::vector<std::string>& args) : args_(args) {}

    ParseResult Run() {
        if (args_.empty()) return Fail("no command given (try 'tactivo-cli --help')");
        const std::string& first = args_[0];
        if (IsHelp(first)) {
            result_.line.help = true;
            if (args_.size() > 1) return Fail("unexpected argument " + Quoted(args_[1]));
            return result_;
        }
        const CommandInfo* command = FindCommand(first);
        if (!command) return Fail("unknown command " + Quoted(first) + " (try 'tactivo-cli --help')");
        result_.line.command = command->command;
        takes_ = command->takes;

        bool optionsEnded = false;
        for (next_ = 1; next_ < args_.size(); ++next_) {
            const std::string& arg = args_[next_];
            if (!optionsEnded && IsHelp(arg)) {
                result_.line.help = true;
                return result_;
            }
            if (!optionsEnded && arg == "--") {
                optionsEnded = true;
            } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
                if (!TakeOption(arg)) return result_;
            } else if (!TakePositional(arg)) {
                return result_;
            }
        }
        CheckComplete();
        return result_;
    }

private:
    static const CommandInfo* FindCommand(std::string_view name) {
        for (const CommandInfo& info : kCommands) {
            if (info.name == name) return &info;
        }
        return nullptr;
    }

    ParseResult Fail(std::string message) {
        if (result_.error.empty()) result_.error = std::move(message);
        return result_;
    }

    bool TakePositional(const std::string& arg) {
        if (result_.line.command == Command::kSoundInfo && !haveSoundFile_) {
            result_.line.soundFile = arg;
            haveSoundFile_ = true;
            return true;
        }
        Fail("unexpected argument " + Quoted(arg));
        return false;
    }

    bool TakeOption(const std::string& arg) {
        const auto equals = arg.find('=');
        const std::string_view name = std::string_view(arg).substr(0, equals);
        const OptionInfo* info = nullptr;
        for (const OptionInfo& candidate : kOptions) {
            if (candidate.name == name && (candidate.takes & takes_)) info = &candidate;
        }
        if (!info) {
            Fail("unknown option " + Quoted(name) + " for " + CommandName(result_.line.command));
            return false;
        }
        std::string value;
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (next_ + 1 < args_.size()) {
            value = args_[++next_];
        } else {
            Fail("option " + Quoted(name) + " needs a value");
            return false;
        }
        return TakeValue(*info, value);
    }

    bool Malformed(const OptionInfo& info, std::string_view wanted, const std::string& value) {
        Fail(Quoted(info.name) + " needs " + std::string(wanted) + ", not " + Quoted(value));
        return false;
    }

    bool TakeLevel(SoundSlot slot, const OptionInfo& info, const std::string& value) {
        std::int32_t db = 0;
        if (!ParseInteger(value, db)) return Malformed(info, "a whole number of decibels", value);
        // Outside the options page's range a level would wrap around in its 8 bits.
        if (db < kMinSoundLevelDb || db > kMaxSoundLevelDb) {
            Fail(Quoted(info.name) + " " + Quoted(value) + " is out of range (" + LevelRangeText() +
                 " dB)");
            return false;
        }
        result_.line.run.Sound(slot).levelDb = db;
        return true;
    }

    bool TakeFile(SoundSlot slot, const OptionInfo& info, const std::string& value) {
        if (value.empty()) return Malformed(info, "a sound file", value);
        result_.line.run.Sound(slot).file = value;
        return true;
    }

    bool TakeValue(const OptionInfo& info, const std::string& value) {
        CommandLine& line = result_.line;
        switch (info.option) {
            case Option::kTempo: {
                std::int32_t bpm = 0;
                if (!ParseInteger(value, bpm)) {
                    return Malformed(info, "a whole number of beats per minute", value);
                }
                line.run.tempoBpm = bpm;
                return true;
            }
            case Option::kMeasure:
                line.run.measureName = value;
                return true;
            case Option::kSubdiv:
                line.run.subdivisionName = value;
                return true;
            case Option::kAccent: return TakeFile(SoundSlot::kAccent, info, value);
            case Option::kBeat: return TakeFile(SoundSlot::kBeat, info, value);
            case Option::kClick: return TakeFile(SoundSlot::kClick, info, value);
            case Option::kAccentLevel: return TakeLevel(SoundSlot::kAccent, info, value);
            case Option::kBeatLevel: return TakeLevel(SoundSlot::kBeat, info, value);
            case Option::kClickLevel: return TakeLevel(SoundSlot::kClick, info, value);
            case Option::kOutput:
                if (value.empty()) return Malformed(info, "a file name", value);
                line.outputPath = value;
                return true;
            case Option::kFrames: {
                std::uint64_t frames = 0;
                if (value.empty() || value[0] == '-' || !ParseInteger(value, frames)) {
                    return Malformed(info, "a whole number of frames", value);
                }
                line.frames = frames;
                return true;
            }
            case Option::kSeconds: {
                Seconds seconds;
                switch (ParseSeconds(value, seconds)) {
                    case SecondsParse::kOk: break;
                    case SecondsParse::kMalformed:
                        return Malformed(info, "a number of seconds such as 2 or 0.5", value);
                    case SecondsParse::kTooLong:
                        Fail(Quoted(info.name) + " " + Quoted(value) + " is too long (at most " +
                             std::to_string(kMaxWholeSeconds) + " seconds)");
                        return false;
                }
                line.seconds = seconds;
                return true;
            }
            case Option::kDevice:
                if (value.empty()) return Malformed(info, "a device name", value);
                line.deviceName = value;
                return true;
        }
        return false;
    }

    void CheckComplete() {
        const CommandLine& line = result_.line;
        switch (line.command) {
            case Command::kRender:
                if (line.outputPath.empty()) {
                    Fail("render needs --output FILE");
                } else if (line.frames && line.seconds) {
                    Fail("render takes --frames or --seconds, not both");
                } else if (!line.frames && !line.seconds) {
                    Fail("render needs --frames N or --seconds S");
                }
                break;
            case Command::kSoundInfo:
                if (!haveSoundFile_) Fail("sound-info needs a FILE");
                break;
            default:
                break;
        }
    }

    const std::vector<std::string>& args_;
    ParseResult result_;
    unsigned takes_ = 0;
    std::size_t next_ = 0;
    bool haveSoundFile_ = false;
};

constexpr std::string_view kProgramUsage =
    "Usage: tactivo-cli COMMAND [OPTIONS]\n"
    "\n"
    "Commands:\n"
    "  render      write the click track to a 16-bit WAVE file\n"
    "  play        play the click track with a beat display in the terminal\n"
    "  sound-info  show what Tactivo makes of a sound file\n"
    "  devices     list the output devices\n"
    "\n"
    "Run 'tactivo-cli COMMAND --help' for the options of a command.\n";

std::string RunOptionsUsage() {
    const std::string levels = ", " + LevelRangeText() + "\n";
    return "Rhythm and sound options (each for this run only; nothing is stored):\n"
           "  --tempo BPM          beats per minute, kept within 10..280\n"
           "  --measure NAME       None, 2, 3, 4, 5, 5(3+2), 5(2+3), 6, 7, 7(4+3), 7(3+4) or 8\n"
           "  --subdiv NAME        clicks per beat: None, 2, 3, 4, 5, 6, 7 or 8\n"
           "  --accent FILE        sound file for the accent\n"
           "  --beat FILE          sound file for the beat\n"
           "  --click FILE         sound file for the subdivision click\n"
           "  --accent-level DB    level of the accent in whole decibels" + levels +
           "  --beat-level DB      level of the beat in whole decibels" + levels +
           "  --click-level DB     level of the click in whole decibels" + levels +
           "Without an option the stored tempo, measure, subdivision, sounds and levels apply.\n";
}

constexpr std::string_view kRenderUsage =
    "Usage: tactivo-cli render --output FILE (--frames N | --seconds S) [OPTIONS]\n"
    "\n"
    "Writes the click track as the sound output receives it, as 16-bit PCM WAVE.\n"
    "  --output FILE        the WAVE file to write (replaced only once it is complete);\n"
    "                       - for standard output\n"
    "  --frames N           length in frames\n"
    "  --seconds S          length in seconds (S x sample rate, rounded down)\n"
    "\n";

constexpr std::string_view kPlayUsage =
    "Usage: tactivo-cli play [OPTIONS] [--device NAME] [--seconds S]\n"
    "\n"
    "Plays the click track. Keys (when standard input is a terminal): + and - change the tempo,\n"
    "space stops and starts, q quits. Ctrl+C also quits.\n"
    "  --device NAME        an output device as 'tactivo-cli devices' lists it\n"
    "                       (default: the device chosen in Tactivo)\n"
    "  --seconds S          stop after S seconds\n"
    "\n";

constexpr std::string_view kSoundInfoUsage =
    "Usage: tactivo-cli sound-info FILE\n"
    "\n"
    "Prints status, rate, channels, peak, length (frames), milliseconds and usable (1 when the\n"
    "file can serve as a metronome sound: it opens and lasts more than 0 and less than 250 ms).\n";

constexpr std::string_view kDevicesUsage =
    "Usage: tactivo-cli devices\n"
    "\n"
    "Lists the output devices, the default first, in the form that --device takes.\n";

}  // namespace

SoundOption& RunOptions::Sound(SoundSlot slot) {
    return slot == SoundSlot::kAccent ? accent : slot == SoundSlot::kBeat ? beat : click;
}

const SoundOption& RunOptions::Sound(SoundSlot slot) const {
    return const_cast<RunOptions*>(this)->Sound(slot);
}

std::uint64_t Seconds::FramesAt(std::int32_t rateHz) const {
    if (rateHz <= 0) return 0;
    const auto rate = static_cast<std::uint64_t>(rateHz);
    if (whole > std::numeric_limits<std::uint64_t>::max() / rate) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    return whole * rate + fraction * rate / fractionScale;
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) { return Parser(args).Run(); }

const char* CommandName(Command command) {
    for (const CommandInfo& info : kCommands) {
        if (info.command == command) return info.name.data();
    }
    return "tactivo-cli";
}

std::string UsageText(Command command) {
    switch (command) {
        case Command::kRender: return std::string(kRenderUsage) + RunOptionsUsage();
        case Command::kPlay: return std::string(kPlayUsage) + RunOptionsUsage();
        case Command::kSoundInfo: return std::string(kSoundInfoUsage);
        case Command::kDevices: return std::string(kDevicesUsage);
        case Command::kNone: break;
    }
    return std::string(kProgramUsage);
}

}  // namespace tactivo::cli

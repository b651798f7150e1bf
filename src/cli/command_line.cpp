#include "cli/command_line.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>

#include "base/text_encoding.h"
#include "base/text_limits.h"
#include "engine/levelled_sound.h"
#include "engine/rhythm_tables.h"
#include "engine/usable_sound.h"

namespace tactivo::cli {
namespace {

constexpr std::uint64_t kMaxWholeSeconds = 1'000'000'000;
constexpr int kMaxFractionDigits = 9;

// Which commands take an option.
enum Takes : unsigned {
    kRenderTakes = 1u << 0,
    kPlayTakes = 1u << 1,
    kRunTakes = kRenderTakes | kPlayTakes,
    kPresetSaveTakes = 1u << 2,
    kPresetChangeTakes = 1u << 3,
    kPresetEditTakes = kPresetSaveTakes | kPresetChangeTakes,
    kSchemeSaveTakes = 1u << 4,
    kSchemeChangeTakes = 1u << 5,
    kSchemeEditTakes = kSchemeSaveTakes | kSchemeChangeTakes,
    kRenameTakes = kPresetChangeTakes | kSchemeChangeTakes,
    kLibraryTakes = 1u << 6,
};

enum class Option {
    kPreset, kTempo, kMeasure, kSubdiv, kSoundFile, kSoundLevel, kOutput, kFrames, kSeconds,
    kDevice, kNewName, kPresetTempo, kPresetMeasure, kPresetSubdiv, kSchemeAccent, kSchemeBeat,
    kSchemeClick, kBaseUrl,
};

struct OptionInfo {
    std::string_view name;
    Option option;
    unsigned takes;
};

constexpr OptionInfo kOptions[] = {
    {"--preset", Option::kPreset, kRunTakes},
    {"--tempo", Option::kTempo, kRunTakes},
    {"--measure", Option::kMeasure, kRunTakes},
    {"--subdiv", Option::kSubdiv, kRunTakes},
    {"--output", Option::kOutput, kRenderTakes | kLibraryTakes},
    {"--frames", Option::kFrames, kRenderTakes},
    {"--seconds", Option::kSeconds, kRunTakes},
    {"--device", Option::kDevice, kPlayTakes},
    {"--name", Option::kNewName, kRenameTakes},
    {"--tempo", Option::kPresetTempo, kPresetEditTakes},
    {"--measure", Option::kPresetMeasure, kPresetEditTakes},
    {"--subdiv", Option::kPresetSubdiv, kPresetEditTakes},
    {"--accent", Option::kSchemeAccent, kSchemeEditTakes},
    {"--beat", Option::kSchemeBeat, kSchemeEditTakes},
    {"--click", Option::kSchemeClick, kSchemeEditTakes},
    {"--base-url", Option::kBaseUrl, kLibraryTakes},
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
    {"preset", Command::kPreset, 0},
    {"scheme", Command::kScheme, 0},
    {"setlist", Command::kSetlist, 0},
    {"library", Command::kLibrary, kLibraryTakes},
};

struct ActionInfo {
    std::string_view name;
    RecordAction action;
    unsigned presetTakes;
    unsigned schemeTakes;
};

constexpr ActionInfo kActions[] = {
    {"list", RecordAction::kList, 0, 0},
    {"save", RecordAction::kSave, kPresetSaveTakes, kSchemeSaveTakes},
    {"change", RecordAction::kChange, kPresetChangeTakes, kSchemeChangeTakes},
    {"apply", RecordAction::kApply, 0, 0},
    {"delete", RecordAction::kDelete, 0, 0},
};

bool IsRecordCommand(Command command) {
    return command == Command::kPreset || command == Command::kScheme;
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// "-36..+12"
std::string LevelRangeText() {
    return std::to_string(kMinSoundLevelDb) + "..+" + std::to_string(kMaxSoundLevelDb);
}

bool IsHelp(std::string_view arg) { return arg == "--help" || arg == "-h"; }

// A record keeps at most kMaxTextChars of a name; cutting a longer one would store another name.
bool NameFitsRecord(std::string_view name) {
    std::u16string text = Utf16FromUtf8(name);
    while (!text.empty() && text.back() == u' ') text.pop_back();
    const std::size_t leading = text.find_first_not_of(u' ');
    return text.size() - std::min(leading, text.size()) <= kMaxTextChars;
}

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
        if (first == "--version") {
            result_.line.version = true;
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
        CommandLine& line = result_.line;
        if (line.command == Command::kSoundInfo && !haveSoundFile_) {
            line.soundFile = arg;
            haveSoundFile_ = true;
            return true;
        }
        if (line.command == Command::kLibrary) return TakeLibraryArgument(arg);
        if (line.command == Command::kSetlist) return TakeSetlistArgument(arg);
        if (IsRecordCommand(line.command) && line.record.action == RecordAction::kNone) {
            for (const ActionInfo& info : kActions) {
                if (info.name != arg) continue;
                line.record.action = info.action;
                takes_ = line.command == Command::kPreset ? info.presetTakes : info.schemeTakes;
                return true;
            }
            Fail("unknown " + std::string(CommandName(line.command)) + " action " + Quoted(arg) +
                 " (one of list, save, change, apply, delete)");
            return false;
        }
        if (IsRecordCommand(line.command) && line.record.action != RecordAction::kList &&
            !haveRecordName_) {
            if (!NameFitsRecord(arg)) {
                Fail(CommandWords() + ": the name is longer than " + std::to_string(kMaxTextChars) +
                     " characters");
                return false;
            }
            line.record.name = arg;
            haveRecordName_ = true;
            return true;
        }
        Fail("unexpected argument " + Quoted(arg));
        return false;
    }

    // The action first, then its folder and name.
    bool TakeLibraryArgument(const std::string& arg) {
        using Action = LibraryRequest::Action;
        LibraryRequest& library = result_.line.library;
        if (library.action == Action::kNone) {
            if (arg == "list") {
                library.action = Action::kList;
            } else if (arg == "get") {
                library.action = Action::kGet;
            } else {
                Fail("unknown library action " + Quoted(arg) + " (list or get)");
                return false;
            }
            return true;
        }
        const std::size_t most = library.action == Action::kList ? 1 : 2;
        if (libraryArguments_ == most) {
            Fail("unexpected argument " + Quoted(arg));
            return false;
        }
        (libraryArguments_++ == 0 ? library.folder : library.name) = arg;
        return true;
    }

    // The action first, then the name and, for save, the entries.
    bool TakeSetlistArgument(const std::string& arg) {
        using Action = SetlistRequest::Action;
        SetlistRequest& setlist = result_.line.setlist;
        if (setlist.action == Action::kNone) {
            static constexpr std::pair<std::string_view, Action> kSetlistActions[] = {
                {"list", Action::kList}, {"show", Action::kShow}, {"save", Action::kSave},
                {"delete", Action::kDelete}};
            for (const auto& [name, action] : kSetlistActions) {
                if (name == arg) setlist.action = action;
            }
            if (setlist.action != Action::kNone) return true;
            Fail("unknown setlist action " + Quoted(arg) + " (one of list, show, save, delete)");
            return false;
        }
        if (setlist.action != Action::kList && !haveRecordName_) {
            setlist.name = arg;
            haveRecordName_ = true;
            return true;
        }
        if (setlist.action == Action::kSave) {
            setlist.entries.push_back(arg);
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
        OptionInfo soundInfo{};
        for (const SoundOptionNames& sound : kSoundOptions) {
            if (!(kRunTakes & takes_)) break;
            if (name == sound.fileOption || name == sound.levelOption) {
                soundInfo = {name, name == sound.fileOption ? Option::kSoundFile : Option::kSoundLevel,
                             kRunTakes};
                info = &soundInfo;
                soundSlot_ = sound.slot;
            }
        }
        if (!info) {
            Fail("unknown option " + Quoted(name) + " for " + CommandWords());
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

    // "play", "preset save", ...
    std::string CommandWords() const {
        std::string words = CommandName(result_.line.command);
        for (const ActionInfo& action : kActions) {
            if (action.action == result_.line.record.action) words += " " + std::string(action.name);
        }
        return words;
    }

    bool TakeValue(const OptionInfo& info, const std::string& value) {
        CommandLine& line = result_.line;
        switch (info.option) {
            case Option::kPreset:
                if (value.empty()) return Malformed(info, "a preset name", value);
                // The preset sets the whole rhythm: what came before it gives way.
                line.run.presetName = value;
                line.run.tempoBpm.reset();
                line.run.measureName.reset();
                line.run.subdivisionName.reset();
                return true;
            case Option::kNewName:
                if (!NameFitsRecord(value)) {
                    Fail(Quoted(info.name) + ": the name is longer than " +
                         std::to_string(kMaxTextChars) + " characters");
                    return false;
                }
                line.record.newName = value;
                return true;
            case Option::kPresetTempo:
                line.record.tempoText = value;
                return true;
            case Option::kPresetMeasure:
                line.record.measureName = value;
                return true;
            case Option::kPresetSubdiv:
                line.record.subdivisionName = value;
                return true;
            case Option::kSchemeAccent:
                line.record.accentFile = value;
                return true;
            case Option::kSchemeBeat:
                line.record.beatFile = value;
                return true;
            case Option::kSchemeClick:
                line.record.clickFile = value;
                return true;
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
            case Option::kSoundFile: return TakeFile(soundSlot_, info, value);
            case Option::kSoundLevel: return TakeLevel(soundSlot_, info, value);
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
            case Option::kBaseUrl:
                if (value.empty()) return Malformed(info, "an http:// or file:// address", value);
                line.library.baseUrl = value;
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
            case Command::kPreset:
            case Command::kScheme:
                if (line.record.action == RecordAction::kNone) {
                    Fail(std::string(CommandName(line.command)) +
                         " needs an action: list, save, change, apply or delete");
                } else if (line.record.action != RecordAction::kList && !haveRecordName_) {
                    Fail(CommandWords() + " needs a NAME");
                }
                break;
            case Command::kSetlist:
                if (line.setlist.action == SetlistRequest::Action::kNone) {
                    Fail("setlist needs an action: list, show, save or delete");
                } else if (line.setlist.action != SetlistRequest::Action::kList && !haveRecordName_) {
                    Fail("setlist needs a NAME");
                } else if (line.setlist.action == SetlistRequest::Action::kSave && line.setlist.entries.empty()) {
                    Fail("setlist save needs at least one ENTRY (a preset name or map:PATH)");
                }
                break;
            case Command::kLibrary:
                CheckLibrary();
                break;
            default:
                break;
        }
    }

    void CheckLibrary() {
        const CommandLine& line = result_.line;
        switch (line.library.action) {
            case LibraryRequest::Action::kNone:
                Fail("library needs an action: list or get");
                break;
            case LibraryRequest::Action::kList:
                if (!line.outputPath.empty()) Fail("library list takes no --output");
                break;
            case LibraryRequest::Action::kGet:
                if (libraryArguments_ < 2) {
                    Fail("library get needs FOLDER and NAME");
                } else if (line.outputPath.empty()) {
                    Fail("library get needs --output FILE");
                }
                break;
        }
    }

    const std::vector<std::string>& args_;
    ParseResult result_;
    unsigned takes_ = 0;
    std::size_t next_ = 0;
    bool haveSoundFile_ = false;
    bool haveRecordName_ = false;
    SoundSlot soundSlot_ = SoundSlot::kBeat;  // of the sound option being taken
    std::size_t libraryArguments_ = 0;
};

constexpr std::string_view kProgramUsage =
    "Usage: tactivo-cli COMMAND [OPTIONS]\n"
    "\n"
    "Commands:\n"
    "  render      write the click track to a 16-bit WAVE file\n"
    "  play        play the click track with a beat display in the terminal\n"
    "  sound-info  show what Tactivo makes of a sound file\n"
    "  devices     list the output devices\n"
    "  preset      list, save, change, apply or delete presets\n"
    "  scheme      list, save, change, apply or delete sound schemes\n"
    "  setlist     list, show, save or delete setlists\n"
    "  library     browse and download the sound library\n"
    "\n"
    "Run 'tactivo-cli COMMAND --help' for the options of a command,\n"
    "'tactivo-cli --version' for the version.\n";

// "  --tempo BPM          " and the help, in the columns of the usage texts.
std::string OptionLine(std::string_view option, std::string_view help) {
    constexpr std::size_t kHelpColumn = 23;
    std::string line = "  " + std::string(option);
    line.resize(std::max(kHelpColumn, line.size() + 1), ' ');
    return line + std::string(help) + "\n";
}

std::string RunOptionsUsage() {
    std::string text = "Rhythm and sound options (each for this run only; nothing is stored):\n";
    text += OptionLine("--preset NAME", "the tempo, measure and subdivision of a stored preset;");
    text += OptionLine("", "the rhythm options given after it win over it");
    text += OptionLine("--tempo BPM", "beats per minute, kept within " + std::to_string(kMinTempo) +
                                          ".." + std::to_string(kMaxTempo) + " (a warning says so)");
    text += OptionLine("--measure NAME", NameList(kMeasureCount, MeasureName, " or "));
    text += OptionLine("--subdiv NAME", "clicks per beat: " + NameList(kSubdivisionCount, SubdivisionName, " or "));
    for (const SoundOptionNames& sound : kSoundOptions) {
        text += OptionLine(std::string(sound.fileOption) + " FILE", sound.fileHelp);
    }
    for (const SoundOptionNames& sound : kSoundOptions) {
        text += OptionLine(std::string(sound.levelOption) + " DB",
                           std::string(sound.levelHelp) + " in whole decibels, " + LevelRangeText());
    }
    text += "A sound file must open and last more than 0 and less than " +
            std::to_string(kUsableSoundLimitMs) + " ms; another is refused.\n";
    return text + "Without an option the stored tempo, measure, subdivision, sounds and levels apply.\n";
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
    "t tapped in time sets it from the taps, space stops and starts, q quits. Ctrl+C also quits.\n"
    "  --device NAME        an output device as 'tactivo-cli devices' lists it or as the\n"
    "                       Options window shows it, in any capitals (default: the device\n"
    "                       chosen in Tactivo); an unknown one exits with 2\n"
    "  --seconds S          stop after S seconds\n"
    "\n";

std::string SoundInfoUsage() {
    return "Usage: tactivo-cli sound-info FILE\n"
           "\n"
           "Prints status, rate, channels, peak, length (frames), milliseconds and usable (1 when the\n"
           "file can serve as a metronome sound: it opens and lasts more than 0 and less than " +
           std::to_string(kUsableSoundLimitMs) + " ms).\n";
}

// The lines shared by the preset and scheme usage texts.
std::string RecordActionsUsage(std::string_view kind, std::string_view listed, std::string_view leftOut) {
    std::string text;
    text += OptionLine("list", "one line per " + std::string(kind) + " in name order, split by tabs:");
    text += OptionLine("", std::string(listed) + " and record name");
    text += OptionLine("save", "stores a new " + std::string(kind) + " and prints its record name;");
    text += OptionLine("", std::string(leftOut));
    text += OptionLine("change", "changes a stored " + std::string(kind) + " and prints its record name;");
    text += OptionLine("", "what is left out stays as it is");
    return text;
}

std::string RefusalUsage() {
    return "A NAME has up to " + std::to_string(kMaxTextChars) +
           " characters. A refused entry prints Tactivo's message and exits\n"
           "with 2; nothing is written then.\n";
}

std::string PresetUsage() {
    std::string text =
        "Usage: tactivo-cli preset list\n"
        "       tactivo-cli preset save NAME [--tempo BPM] [--measure NAME] [--subdiv NAME]\n"
        "       tactivo-cli preset change OLD [--name NEW] [--tempo BPM] [--measure NAME] [--subdiv NAME]\n"
        "       tactivo-cli preset apply NAME\n"
        "       tactivo-cli preset delete NAME\n"
        "\n"
        "The presets Tactivo keeps, found by name in any capitals of A-Z.\n";
    text += RecordActionsUsage("preset", "name, tempo, measure, subdivision",
                               "what is left out is taken from the current settings");
    text += OptionLine("apply", "makes the preset's rhythm the current settings (the next play");
    text += OptionLine("", "uses it)");
    text += OptionLine("delete", "deletes the preset");
    text += OptionLine("--name NEW", "the preset's new name");
    text += OptionLine("--tempo BPM", "beats per minute, " + std::to_string(kMinTempo) + ".." +
                                          std::to_string(kMaxTempo));
    text += OptionLine("--measure NAME", NameList(kMeasureCount, MeasureName, " or "));
    text += OptionLine("--subdiv NAME", "clicks per beat: " + NameList(kSubdivisionCount, SubdivisionName, " or "));
    return text + RefusalUsage();
}

std::string SchemeUsage() {
    std::string text =
        "Usage: tactivo-cli scheme list\n"
        "       tactivo-cli scheme save NAME [--accent FILE] [--beat FILE] [--click FILE]\n"
        "       tactivo-cli scheme change OLD [--name NEW] [--accent FILE] [--beat FILE] [--click FILE]\n"
        "       tactivo-cli scheme apply NAME\n"
        "       tactivo-cli scheme delete NAME\n"
        "\n"
        "The sound schemes Tactivo keeps, found by name in any capitals of A-Z.\n";
    text += RecordActionsUsage("scheme", "name, accent, beat and click file",
                               "a sound left out is the default sound");
    text += OptionLine("apply", "makes the scheme's three sounds the current sounds, default");
    text += OptionLine("", "ones included (the next play uses them)");
    text += OptionLine("delete", "deletes the scheme");
    text += OptionLine("--name NEW", "the scheme's new name");
    text += OptionLine("--accent FILE", "the accent sound; an empty FILE ('') is the default sound");
    text += OptionLine("--beat FILE", "the beat sound");
    text += OptionLine("--click FILE", "the subdivision click sound");
    text += "A sound file must be a WAVE file longer than 0 and shorter than " +
            std::to_string(kUsableSoundLimitMs) + " ms.\n";
    return text + RefusalUsage();
}

constexpr std::string_view kSetlistUsage =
    "Usage: tactivo-cli setlist list\n"
    "       tactivo-cli setlist show NAME\n"
    "       tactivo-cli setlist save NAME ENTRY...\n"
    "       tactivo-cli setlist delete NAME\n"
    "\n"
    "The setlists Tactivo keeps, found by name in any capitals of A-Z: songs in order, each a\n"
    "preset or a tempo map.\n"
    "  list                 one line per setlist in name order, split by tabs: name, number\n"
    "                       of entries and record name\n"
    "  show NAME            one line per entry: its number and the entry as save takes it,\n"
    "                       then 'missing' when its preset or map has gone\n"
    "  save NAME ENTRY...   stores the setlist (replacing the one of that name) and prints its\n"
    "                       record name\n"
    "  delete NAME          deletes the setlist\n"
    "An ENTRY is a preset's name or map:PATH (a tempo map file), optionally followed by @N (go\n"
    "on to the next entry after N bars, 1 to 9999) or @end (at the end of the map); without\n"
    "one, playing waits for the key. Example:\n"
    "  tactivo-cli setlist save Friday 'Blue Bossa@32' map:songs/intro.map@end Ballad\n"
    "An unknown preset, a map that cannot be read and a refused name print why and exit\n"
    "with 2; nothing is written then.\n";

constexpr std::string_view kDevicesUsage =
    "Usage: tactivo-cli devices\n"
    "\n"
    "Lists the output devices, the default first, in the form that --device takes.\n";

constexpr std::string_view kLibraryUsage =
    "Usage: tactivo-cli library list [FOLDER] [--base-url URL]\n"
    "       tactivo-cli library get FOLDER NAME --output FILE [--base-url URL]\n"
    "\n"
    "Browses the sound library as the Sound Library window does, through the same cache.\n"
    "  list [FOLDER]        the folders (as NAME/) and then the sounds of FOLDER (default: the\n"
    "                       top of the library), one a line; a sound's line holds Name, Length,\n"
    "                       Size (MB), Composer, Publisher and Downloaded, separated by tabs\n"
    "  get FOLDER NAME      downloads a sound and writes it as a WAVE file\n"
    "  --output FILE        where get writes the sound (replaced only once it is complete)\n"
    "  --base-url URL       the library to use, http://... or file:///... (default: the\n"
    "                       SoundLibrary\\BaseUrl setting, else the library installed with Tactivo)\n"
    "FOLDER is a path such as music/classic. A connection failure exits with 1; an unknown\n"
    "folder or sound exits with 2.\n";

}  // namespace

std::uint64_t Seconds::FramesAt(std::int32_t rateHz) const {
    if (rateHz <= 0) return 0;
    const auto rate = static_cast<std::uint64_t>(rateHz);
    if (whole > std::numeric_limits<std::uint64_t>::max() / rate) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    return whole * rate + fraction * rate / fractionScale;
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) { return Parser(args).Run(); }

std::string NameList(std::int32_t count, std::u16string_view (*nameOf)(std::int32_t),
                     std::string_view lastSeparator) {
    std::string list;
    for (std::int32_t i = 0; i < count; ++i) {
        if (i > 0) list += i + 1 == count ? lastSeparator : ", ";
        list += Utf8FromUtf16(nameOf(i));
    }
    return list;
}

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
        case Command::kSoundInfo: return SoundInfoUsage();
        case Command::kDevices: return std::string(kDevicesUsage);
        case Command::kPreset: return PresetUsage();
        case Command::kScheme: return SchemeUsage();
        case Command::kSetlist: return std::string(kSetlistUsage);
        case Command::kLibrary: return std::string(kLibraryUsage);
        case Command::kNone: break;
    }
    return std::string(kProgramUsage);
}

}  // namespace tactivo::cli

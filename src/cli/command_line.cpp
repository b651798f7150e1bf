/*
 * Turns the argument vector into a filled CommandLine or one error text, working from constant
 * tables of commands, actions and options. A Parser walks the arguments once from left to right:
 * the first selects the command and with it a bit mask of acceptable options, and for presets and
 * schemes the action that follows replaces that mask, so an action has to come before its options.
 * Values are checked for form as they are taken, while rules that depend on several options
 * together wait until the arguments have run out. The first error stops the walk and is the one
 * reported. Small helpers at the end turn parsed values into frame counts and tables into text for
 * messages.
 */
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

// Also bounds the arithmetic: ParseSeconds stops adding digits once this is passed, so its running
// value stays at or below 10'000'000'009.
constexpr std::uint64_t kMaxWholeSeconds = 1'000'000'000;
// Nine digits keep the fraction below 10^9, so multiplying it by any 32-bit sample rate in
// FramesAt stays under about 2.15 * 10^18 and fits 64 bits.
constexpr int kMaxFractionDigits = 9;

// Which commands take an option.
enum Takes : unsigned {
    // Each single bit is one context in which options may appear, and the combined names are
    // unions of such bits. The parser holds the mask of the current context and accepts an option
    // when the two masks share a bit, so a new context needs a bit of its own.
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
    kPresetApplyTakes = 1u << 7,
};

// Selects the case in TakeValue. kSoundFile, kSoundLevel and kPracticeNumber each stand for a
// family of options named in other tables; which member was meant is kept beside them, in the
// parser's soundSlot_ and practiceNumber_.
enum class Option {
    kPreset, kTempo, kMeasure, kSubdiv, kSoundFile, kSoundLevel, kOutput, kFrames, kSeconds,
    kDevice, kFallbackDevice, kNewName, kSchemeAccent, kSchemeBeat, kSchemeClick, kBaseUrl,
    kPracticeNumber, kPattern, kPolySound, kPolyLevel, kExactTempo, kResample, kJackName, kJackConnect,
    kMap, kLabel, kSetlist, kEntry, kJackTransport, kJackMaster, kMidi, kMidiConnect,
};

// Ties a spelling to its meaning and to the contexts that accept it. The name is a view, so the
// text behind it has to outlive the entry: a literal for the table, the argument itself for
// entries built while parsing.
struct OptionInfo {
    std::string_view name;
    Option option;
    unsigned takes;
    bool flag = false;  // takes no value
};

// The rhythm options, for a run and for the preset records alike.
constexpr unsigned kRhythmTakes = kRunTakes | kPresetEditTakes;
// A preset keeps a practice; the exact tempo is a setting of its own.
constexpr unsigned kPracticeTakes = kRunTakes | kPresetEditTakes | kPresetApplyTakes;

// The sound files, sound levels and numeric practice options are absent here, because TakeOption
// finds them in their own tables. An option whose mask misses the current context is treated as if
// it did not exist, so "--frames" after play is reported as unknown for play.
constexpr OptionInfo kOptions[] = {
    {"--preset", Option::kPreset, kRunTakes},
    {"--tempo", Option::kTempo, kRhythmTakes},
    {"--measure", Option::kMeasure, kRhythmTakes},
    {"--subdiv", Option::kSubdiv, kRhythmTakes},
    {"--pattern", Option::kPattern, kPracticeTakes},
    {"--poly-sound", Option::kPolySound, kPracticeTakes},
    {"--poly-level", Option::kPolyLevel, kPracticeTakes},
    {"--exact-tempo", Option::kExactTempo, kRunTakes, true},
    {"--map", Option::kMap, kRunTakes},
    {"--label", Option::kLabel, kRunTakes},
    {"--setlist", Option::kSetlist, kPlayTakes},
    {"--entry", Option::kEntry, kPlayTakes},
    {"--resample", Option::kResample, kRunTakes, true},
    {"--output", Option::kOutput, kRenderTakes | kLibraryTakes},
    {"--frames", Option::kFrames, kRenderTakes},
    {"--seconds", Option::kSeconds, kRunTakes},
    {"--device", Option::kDevice, kPlayTakes},
    {"--fallback-device", Option::kFallbackDevice, kPlayTakes},
    {"--jack-name", Option::kJackName, kPlayTakes},
    {"--jack-connect", Option::kJackConnect, kPlayTakes},
    {"--jack-transport", Option::kJackTransport, kPlayTakes, true},
    {"--jack-master", Option::kJackMaster, kPlayTakes, true},
    {"--midi", Option::kMidi, kPlayTakes, true},
    {"--midi-connect", Option::kMidiConnect, kPlayTakes},
    {"--name", Option::kNewName, kRenameTakes},
    {"--accent", Option::kSchemeAccent, kSchemeEditTakes},
    {"--beat", Option::kSchemeBeat, kSchemeEditTakes},
    {"--click", Option::kSchemeClick, kSchemeEditTakes},
    {"--base-url", Option::kBaseUrl, kLibraryTakes},
};

// Compared with the whole argument instead of going through the table, so "--refresh=x" does not
// match and ends as an unknown option.
constexpr std::string_view kRefreshOption = "--refresh";

// The name is handed out as a C string by CommandName, so it has to be a literal or otherwise end
// in a null character.
struct CommandInfo {
    std::string_view name;
    Command command;
    unsigned takes;  // 0: no options
};

// Preset and scheme start with no options because their masks depend on the action: "preset
// --tempo 120 save" fails at --tempo, while "preset save NAME --tempo 120" is accepted. The
// setlist actions take none at all.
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

// One action serves both record commands but may accept different options in each, hence two
// masks.
struct ActionInfo {
    std::string_view name;
    RecordAction action;
    unsigned presetTakes;
    unsigned schemeTakes;
};

// Searched by name when the action is read and by value when CommandWords builds a message.
// RecordAction::kNone must stay out of it, since that value marks an action not yet given.
constexpr ActionInfo kActions[] = {
    {"list", RecordAction::kList, 0, 0},
    {"save", RecordAction::kSave, kPresetSaveTakes, kSchemeSaveTakes},
    {"change", RecordAction::kChange, kPresetChangeTakes, kSchemeChangeTakes},
    {"apply", RecordAction::kApply, kPresetApplyTakes, 0},
    {"delete", RecordAction::kDelete, 0, 0},
};

// Setlists also have actions and names, but they fill a request of their own and are parsed
// separately, so they do not count here.
bool IsRecordCommand(Command command) {
    return command == Command::kPreset || command == Command::kScheme;
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

bool IsHelp(std::string_view arg) { return arg == "--help" || arg == "-h"; }

// A record keeps at most kMaxTextChars of a name; cutting a longer one would store another name.
bool NameFitsRecord(std::string_view name) {
    // The limit is measured in UTF-16 units, so a character outside the basic plane counts as two.
    // Spaces at either end are not counted: "  ab " is measured as 2.
    std::u16string text = Utf16FromUtf8(name);
    while (!text.empty() && text.back() == u' ') text.pop_back();
    // Text made of spaces alone is empty by now and this finds npos; the min below turns that into
    // 0, so such a name measures 0 and fits.
    const std::size_t leading = text.find_first_not_of(u' ');
    return text.size() - std::min(leading, text.size()) <= kMaxTextChars;
}

// Succeeds when the whole text is one decimal number that fits Int. On failure the value may
// already have been written (12 for "12x"), so callers may use it after a true result and not
// otherwise.
template <class Int>
bool ParseInteger(std::string_view text, Int& value) {
    // std::from_chars understands a minus sign but not a plus, and levels are naturally typed as
    // "+3".
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: the error code catches missing digits and overflow, the end pointer
    // catches trailing characters.
    return ec == std::errc() && end == text.data() + text.size();
}

// The two failures are kept apart because the user gets a different message for each.
enum class SecondsParse { kOk, kMalformed, kTooLong };

// Reads the digits as integers and never goes through floating point, so "0.1" stays exact as a
// numerator over a power of ten. Signs and exponents are malformed because they are not digits.
// The result is stored on kOk and left untouched otherwise.
SecondsParse ParseSeconds(std::string_view text, Seconds& value) {
    const auto point = text.find('.');
    // Without a point the position is npos, and substr then yields the whole text.
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    // Either side of the point may be missing, so "2." and ".5" are both accepted; an empty text
    // and a lone "." are not.
    if (whole.empty() && fraction.empty()) return SecondsParse::kMalformed;
    // Digits are counted, not their value, so trailing zeros use up the limit as well.
    if (fraction.size() > kMaxFractionDigits) return SecondsParse::kMalformed;
    Seconds parsed;
    bool tooLong = false;
    for (char c : whole) {
        if (c < '0' || c > '9') return SecondsParse::kMalformed;
        if (tooLong) continue;  // keep checking the digits, so "9999999999x" is malformed
        parsed.whole = parsed.whole * 10 + static_cast<unsigned>(c - '0');
        // From here on the loop checks digits but no longer accumulates them, so a very long
        // number cannot wrap round and look small.
        tooLong = parsed.whole > kMaxWholeSeconds;
    }
    for (char c : fraction) {
        if (c < '0' || c > '9') return SecondsParse::kMalformed;
        parsed.fraction = parsed.fraction * 10 + static_cast<unsigned>(c - '0');
        // Grows with each digit, leading zeros included, which is what tells ".05" from ".5": both
        // have the numerator 5, but the scale is ten times larger for the first.
        parsed.fractionScale *= 10;
    }
    // Reported after the fraction has been checked too, so text that is both too long and
    // malformed counts as malformed.
    if (tooLong) return SecondsParse::kTooLong;
    parsed.text = std::string(text);
    value = parsed;
    return SecondsParse::kOk;
}

// What a song leaves to the map or setlist: the options that would shape the rhythm it replaces.
std::string SongCombinationError(const CommandLine& line) {
    const SongRequest& song = line.song;
    // These two tests precede the early return, so a label or entry without its map or setlist
    // gets its own message even when no song was asked for.
    if (song.label && !song.mapPath) return "'--label' needs --map";
    if (song.entry && !song.setlistName) return "'--entry' needs --setlist";
    if (!song.Any()) return {};
    if (song.mapPath && song.setlistName) return "--map and --setlist cannot be used together";
    const std::string with = song.mapPath ? "--map" : "--setlist";
    const RunOptions& run = line.run;
    const PracticeRequest& practice = run.practice;
    // Names one refused option, the first in this order, even if several were given. --subdiv is
    // left out of the chain because it still applies to maps.
    const char* refused = run.presetName ? "--preset"
                          : run.tempoBpm ? "--tempo"
                          : run.measureName ? "--measure"
                          : practice.options.patternBeats > 0 ? "--pattern"
                          : practice.options.exactTempo ? "--exact-tempo"
                          : practice.polySoundFile ? "--poly-sound"
                          : practice.polyLevelDb ? "--poly-level"
                                                 : nullptr;
    // Consults the record of which numbers were given, not their values, so an option set to its
    // default is refused as well. --count-in passes with a map but not with a setlist. The loop
    // does not stop at a match, so with several given the last in the table is named.
    if (!refused) {
        for (std::size_t i = 0; i < std::size(kPracticeNumberOptions); ++i) {
            const bool countInWithMap = song.mapPath && kPracticeNumberOptions[i].name == "--count-in";
            if (practice.given[i] && !countInWithMap) refused = kPracticeNumberOptions[i].name.data();
        }
    }
    if (refused) {
        return "'" + std::string(refused) + "' cannot be used with " + with +
               (song.mapPath ? " (the map gives the tempo and meter; only --count-in and --subdiv apply)"
                             : " (its entries give the rhythm; only --subdiv applies, to its maps)");
    }
    return {};
}

// Good for one run: the result, the position and the flags build up in the members and are not
// reset. The Take methods return false once they have recorded an error, and Run stops there.
class Parser {
public:
    explicit Parser(const std::vector<std::string>& args) : args_(args) {}

    // Help and version in first place must stand alone, whereas help after a command ends the walk
    // at once and skips both the remaining arguments and the completeness check. An error met
    // earlier on the line still wins over a later --help.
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
        if (!command) {
            return Fail(std::string(first.starts_with('-') ? "unknown option " : "unknown command ") +
                        Quoted(first) + " (try 'tactivo-cli --help')");
        }
        result_.line.command = command->command;
        takes_ = command->takes;

        bool optionsEnded = false;
        // The position is a member because TakeOption moves it forward when an option's value is
        // the next argument.
        for (next_ = 1; next_ < args_.size(); ++next_) {
            const std::string& arg = args_[next_];
            // A --help that follows an option needing a value does not arrive here: it has already
            // been consumed as that value.
            if (!optionsEnded && IsHelp(arg)) {
                result_.line.help = true;
                return result_;
            }
            // After the first "--" all arguments are positional, a second "--" included, which
            // lets a name begin with a dash. A lone "-" is positional even before it, owing to the
            // length test in the next branch.
            if (!optionsEnded && arg == "--") {
                optionsEnded = true;
            } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
                if (!TakeOption(arg)) return result_;
            } else if (!TakePositional(arg)) {
                return result_;
            }
        }
        // Reached when all arguments were taken without error, so a missing part is not reported
        // on top of a bad one.
        CheckComplete();
        return result_;
    }

private:
    // Points into the constant table, so the result stays valid; null for an unknown name.
    static const CommandInfo* FindCommand(std::string_view name) {
        for (const CommandInfo& info : kCommands) {
            if (info.name == name) return &info;
        }
        return nullptr;
    }

    // Keeps the first message and ignores later ones. Run returns the copied result directly,
    // while the bool helpers drop it and return false.
    ParseResult Fail(std::string message) {
        if (result_.error.empty()) result_.error = std::move(message);
        return result_;
    }

    // The meaning of a bare argument depends on what has been taken so far: for records first the
    // action, then the name. Anything left over falls through to the error at the end, as does any
    // bare argument of render, play or devices.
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
                // Replaces the command's empty mask, so from the next argument on the options of
                // this action are accepted.
                takes_ = line.command == Command::kPreset ? info.presetTakes : info.schemeTakes;
                return true;
            }
            Fail("unknown " + std::string(CommandName(line.command)) + " action " + Quoted(arg) +
                 " (one of list, save, change, apply, delete)");
            return false;
        }
        // List is excluded here so that a name after it is refused as unexpected instead of being
        // silently ignored.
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
        // List takes an optional folder, get a folder and a name. The counter, not an empty field,
        // decides which is filled next, so an empty argument still takes its place.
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
                // The action stays kNone when nothing matches, which is how the test below
                // recognises an unknown word.
                if (name == arg) setlist.action = action;
            }
            if (setlist.action != Action::kNone) return true;
            Fail("unknown setlist action " + Quoted(arg) + " (one of list, show, save, delete)");
            return false;
        }
        // The flag is shared with the record commands, which is possible because a line has one
        // command.
        if (setlist.action != Action::kList && !haveRecordName_) {
            setlist.name = arg;
            haveRecordName_ = true;
            return true;
        }
        // Entries are kept as typed and in order, and repeats are preserved.
        if (setlist.action == Action::kSave) {
            setlist.entries.push_back(arg);
            return true;
        }
        Fail("unexpected argument " + Quoted(arg));
        return false;
    }

    // Accepts both "--name=value" and "--name value". The spelling is looked up in three tables,
    // each gated by the current mask, and the value is then handed to TakeValue.
    bool TakeOption(const std::string& arg) {
        const auto equals = arg.find('=');
        // Splits at the first "=", so "--map=a=b" gives the name --map and the value "a=b".
        // Without one, npos keeps the whole argument as the name.
        const std::string_view name = std::string_view(arg).substr(0, equals);
        // The one option that takes no value.
        if (arg == kRefreshOption && (takes_ & kLibraryTakes)) {
            result_.line.library.refresh = true;
            return true;
        }
        const OptionInfo* info = nullptr;
        for (const OptionInfo& candidate : kOptions) {
            if (candidate.name == name && (candidate.takes & takes_)) info = &candidate;
        }
        // Declared outside the loop because info may point at it until TakeValue returns.
        OptionInfo soundInfo{};
        for (const SoundOptionNames& sound : kSoundOptions) {
            if (!(kRunTakes & takes_)) break;
            if (name == sound.fileOption || name == sound.levelOption) {
                soundInfo = {name, name == sound.fileOption ? Option::kSoundFile : Option::kSoundLevel,
                             kRunTakes};
                info = &soundInfo;
                // The option value says only "a sound file" or "a sound level", so the slot
                // travels to TakeValue in this member.
                soundSlot_ = sound.slot;
            }
        }
        OptionInfo practiceInfo{};
        // The assignment inside the condition stores the entry that TakeValue later dereferences;
        // the mask is tested first, so no lookup happens where practice options do not apply.
        if ((kPracticeTakes & takes_) && (practiceNumber_ = FindPracticeNumberOption(name))) {
            practiceInfo = {practiceNumber_->name, Option::kPracticeNumber, kPracticeTakes};
            info = &practiceInfo;
        }
        if (!info) {
            Fail("unknown option " + Quoted(name) + " for " + CommandWords());
            return false;
        }
        std::string value;
        if (info->flag) {
            // Even an empty value is refused: "--midi=" fails like "--midi=yes".
            if (equals != std::string::npos) {
                Fail("option " + Quoted(name) + " takes no value");
                return false;
            }
        } else if (equals != std::string::npos) {
            // "--output=" yields an empty value and does not reach for the next argument; whether
            // empty is acceptable is up to TakeValue.
            value = arg.substr(equals + 1);
        } else if (next_ + 1 < args_.size()) {
            // The next argument is taken whatever it looks like, so "--poly-level -6" works
            // although -6 begins with a dash. Advancing the position keeps Run from reading it a
            // second time.
            value = args_[++next_];
        } else {
            Fail("option " + Quoted(name) + " needs a value");
            return false;
        }
        return TakeValue(*info, value);
    }

    // Returns false so that a caller can report and leave in a single return statement.
    bool Malformed(const OptionInfo& info, std::string_view wanted, const std::string& value) {
        Fail(Quoted(info.name) + " needs " + std::string(wanted) + ", not " + Quoted(value));
        return false;
    }

    bool TakeLevel(SoundSlot slot, const OptionInfo& info, const std::string& value) {
        std::int32_t db = 0;
        if (!ParseInteger(value, db)) return Malformed(info, "a whole number of decibels", value);
        if (!LevelInRange(info, db, value)) return false;
        result_.line.run.Sound(slot).levelDb = db;
        return true;
    }

    // Both ends of the range are allowed. The message quotes the text as typed, not the parsed
    // number.
    bool LevelInRange(const OptionInfo& info, std::int32_t db, const std::string& value) {
        // Outside the options page's range a level would wrap around in its 8 bits.
        if (db >= kMinSoundLevelDb && db <= kMaxSoundLevelDb) return true;
        Fail(Quoted(info.name) + " " + Quoted(value) + " is out of range (" + LevelRangeText() + " dB)");
        return false;
    }

    // Two different messages: text that is no number is told the range here, while a number
    // outside it is described by PracticeRangeError. Nothing is stored until both checks pass.
    bool TakePracticeNumber(const PracticeNumberOption& option, const std::string& value) {
        std::int32_t number = 0;
        if (!ParseInteger(value, number)) {
            Fail(Quoted(option.name) + " needs a whole number, " + std::to_string(option.least) + ".." +
                 std::to_string(option.most) + ", not " + Quoted(value));
            return false;
        }
        if (const std::string error = PracticeRangeError(option, number, value); !error.empty()) {
            Fail(error);
            return false;
        }
        PracticeRequest& practice = result_.line.run.practice;
        practice.options.*option.field = number;
        // The index comes from pointer subtraction, so the option must be an element of
        // kPracticeNumberOptions and not a copy; the third element gives 2. SongCombinationError
        // reads the flags by the same index.
        practice.given[static_cast<std::size_t>(&option - kPracticeNumberOptions)] = true;
        return true;
    }

    bool TakeFile(SoundSlot slot, const OptionInfo& info, const std::string& value) {
        if (value.empty()) return Malformed(info, "a sound file", value);
        result_.line.run.Sound(slot).file = value;
        return true;
    }

    // "play", "preset save", ...
    std::string CommandWords() const {
        // The action is appended once it is known; before that no table entry matches and the
        // command stands alone, as it does for commands without record actions.
        std::string words = CommandName(result_.line.command);
        for (const ActionInfo& action : kActions) {
            if (action.action == result_.line.record.action) words += " " + std::string(action.name);
        }
        return words;
    }

    // Stores one value and returns whether it was accepted. A repeated option that stores a single
    // value overwrites the earlier one. For the sound and practice families TakeOption must have
    // set soundSlot_ or practiceNumber_ beforehand.
    bool TakeValue(const OptionInfo& info, const std::string& value) {
        CommandLine& line = result_.line;
        switch (info.option) {
            case Option::kPreset:
                if (value.empty()) return Malformed(info, "a preset name", value);
                // The preset sets the whole rhythm: what came before it gives way.
                line.run.presetName = value;
                // Makes the order matter: "--tempo 90 --preset X" drops the 90, while "--preset X
                // --tempo 90" keeps it beside the preset. Sounds and practice options given
                // earlier are not cleared.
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
                // A preset record keeps the text for its own checks.
                if (IsRecordCommand(line.command)) {
                    line.record.tempoText = value;
                    return true;
                }
                std::int32_t bpm = 0;
                if (!ParseInteger(value, bpm)) {
                    return Malformed(info, "a whole number of beats per minute", value);
                }
                line.run.tempoBpm = bpm;
                return true;
            }
            // The conditional picks the destination and the assignment applies to whichever was
            // picked. The name is kept as typed, without a lookup in the rhythm tables.
            case Option::kMeasure:
                (IsRecordCommand(line.command) ? line.record.measureName : line.run.measureName) = value;
                return true;
            case Option::kSubdiv:
                (IsRecordCommand(line.command) ? line.record.subdivisionName : line.run.subdivisionName) = value;
                return true;
            // The pointer is set here, because this option value is assigned in TakeOption solely
            // after a successful lookup.
            case Option::kPracticeNumber: return TakePracticeNumber(*practiceNumber_, value);
            case Option::kPattern: {
                // ParsePattern fills the options and answers with an error text, where empty means
                // success.
                const std::string error = ParsePattern(value, line.run.practice.options);
                if (!error.empty()) Fail(error);
                return error.empty();
            }
            case Option::kPolySound:
                if (value.empty()) return Malformed(info, "a sound file", value);
                line.run.practice.polySoundFile = value;
                return true;
            case Option::kPolyLevel: {
                std::int32_t db = 0;
                if (!ParseInteger(value, db)) return Malformed(info, "a whole number of decibels", value);
                if (!LevelInRange(info, db, value)) return false;
                line.run.practice.polyLevelDb = db;
                return true;
            }
            case Option::kExactTempo:
                line.run.practice.options.exactTempo = true;
                return true;
            case Option::kMap:
                if (value.empty()) return Malformed(info, "a tempo map file", value);
                line.song.mapPath = value;
                return true;
            case Option::kLabel:
                if (value.empty()) return Malformed(info, "a label of the map", value);
                line.song.label = value;
                return true;
            case Option::kSetlist:
                if (value.empty()) return Malformed(info, "a setlist name", value);
                line.song.setlistName = value;
                return true;
            case Option::kEntry: {
                std::int32_t entry = 0;
                // Entries are numbered from 1, so 0 and negative numbers get the same message as
                // text that is no number.
                if (!ParseInteger(value, entry) || entry < 1) {
                    return Malformed(info, "the number of an entry, from 1", value);
                }
                line.song.entry = entry;
                return true;
            }
            case Option::kResample:
                line.run.resample = true;
                return true;
            case Option::kJackName:
                if (value.empty()) return Malformed(info, "a JACK client name", value);
                line.jackName = value;
                return true;
            case Option::kJackConnect:
                if (value.empty()) return Malformed(info, "JACK ports separated by commas, or none", value);
                line.jackConnect = value;
                return true;
            case Option::kJackTransport:
                line.jackTransport = true;
                return true;
            case Option::kJackMaster:
                line.jackMaster = true;
                return true;
            case Option::kMidi:
                line.midi = true;
                return true;
            case Option::kMidiConnect:
                if (value.empty()) return Malformed(info, "JACK MIDI ports separated by commas, or none", value);
                line.midiConnect = value;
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
                // Parsed into a local first, so the command line keeps its earlier state when the
                // text is refused.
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
            case Option::kFallbackDevice:
                if (value.empty()) return Malformed(info, "a device name", value);
                line.fallbackDeviceName = value;
                return true;
            case Option::kBaseUrl:
                if (value.empty()) return Malformed(info, "an http:// or file:// address", value);
                line.library.baseUrl = value;
                return true;
        }
        // All enumerators have a case that returns, so this is not reached for a valid option.
        // Leaving out a default lets the compiler warn when a new enumerator has no case.
        return false;
    }

    // Holds the rules that need the whole line: options that exclude each other and parts that are
    // missing. They cannot be checked while walking, since options may come in any order.
    void CheckComplete() {
        const CommandLine& line = result_.line;
        // These are the commands whose options include practice settings; a preset takes them with
        // save, change and apply.
        if (line.command == Command::kRender || line.command == Command::kPlay || line.command == Command::kPreset) {
            if (const std::string error = PracticeCombinationError(line.run.practice); !error.empty()) {
                Fail(error);
                return;
            }
            if (const std::string error = SongCombinationError(line); !error.empty()) {
                Fail(error);
                return;
            }
        }
        switch (line.command) {
            case Command::kRender:
                // Empty can stand for "not given" because TakeValue refuses an empty file name.
                if (line.outputPath.empty()) {
                    Fail("render needs --output FILE");
                } else if (line.frames && line.seconds) {
                    // Exactly one length is wanted, except that with a map both may be left out.
                    // Giving both is refused even then.
                    Fail("render takes --frames or --seconds, not both");
                } else if (!line.frames && !line.seconds && !line.song.mapPath) {
                    Fail("render needs --frames N or --seconds S (or --map FILE, which gives the length)");
                }
                break;
            case Command::kSoundInfo:
                if (!haveSoundFile_) Fail("sound-info needs a FILE");
                break;
            case Command::kPreset:
            case Command::kScheme:
                // The flag is tested below instead of the name's text, so an empty argument counts
                // as a name that was given.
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
            // Play and devices are complete without further arguments.
            default:
                break;
        }
    }

    // List and get share one option mask, so an option that suits just one of them passes
    // TakeOption and is refused here.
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
                } else if (line.library.refresh) {
                    Fail("library get takes no --refresh");
                }
                break;
        }
    }

    // A reference, so the vector must outlive the parser; ParseCommandLine uses its parser within
    // a single expression.
    const std::vector<std::string>& args_;
    ParseResult result_;
    // The contexts whose options are accepted right now; changes when the command is read and
    // again when a record action is read.
    unsigned takes_ = 0;
    std::size_t next_ = 0;
    bool haveSoundFile_ = false;
    bool haveRecordName_ = false;
    SoundSlot soundSlot_ = SoundSlot::kBeat;  // of the sound option being taken
    const PracticeNumberOption* practiceNumber_ = nullptr;  // of the practice option being taken
    std::size_t libraryArguments_ = 0;
};

}  // namespace

// The plus sign is written literally and so presumes a maximum that is not negative; the minimum
// brings its own minus sign.
std::string LevelRangeText() {
    return std::to_string(kMinSoundLevelDb) + "..+" + std::to_string(kMaxSoundLevelDb);
}

// Converts in integers and rounds down to a whole frame. A rate of zero or less gives 0, and a
// product too large for 64 bits is held at the maximum instead of wrapping.
std::uint64_t Seconds::FramesAt(std::int32_t rateHz) const {
    if (rateHz <= 0) return 0;
    const auto rate = static_cast<std::uint64_t>(rateHz);
    if (whole > std::numeric_limits<std::uint64_t>::max() / rate) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    // The fraction is multiplied before it is divided, otherwise it would always truncate to 0.
    // With whole 1, fraction 5 and scale 10 at 44100 Hz this is 44100 + 220500 / 10 = 66150.
    return whole * rate + fraction * rate / fractionScale;
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) { return Parser(args).Run(); }

// Joins the names for a message, with a different separator before the last: three names and " or
// " give "A, B or C". The caller includes the spaces in lastSeparator. One name has no separator,
// and a count of 0 gives an empty string.
std::string NameList(std::int32_t count, std::u16string_view (*nameOf)(std::int32_t),
                     std::string_view lastSeparator) {
    std::string list;
    for (std::int32_t i = 0; i < count; ++i) {
        if (i > 0) list += i + 1 == count ? lastSeparator : ", ";
        list += Utf8FromUtf16(nameOf(i));
    }
    return list;
}

// The pointer refers to a literal in the command table, so it stays valid and ends in a null
// character. A command without an entry there gets the program's own name.
const char* CommandName(Command command) {
    for (const CommandInfo& info : kCommands) {
        if (info.command == command) return info.name.data();
    }
    return "tactivo-cli";
}

}  // namespace tactivo::cli
